#include "core/document/VolvelleDocument.h"
#include "core/render/AssembledWheel.h"
#include "core/render/LayerRenderer.h"
#include "support/BoxFixtures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// The assembled wheel: which turn shows which row, and what the frame shows.
class AssembledWheelTest : public QObject
{
    Q_OBJECT

private slots:
    void eachRowHasItsTurn()
    {
        QCOMPARE(AssembledWheel::rowTurn(0, 12), 0.0);
        QCOMPARE(AssembledWheel::rowTurn(1, 12), 30.0);
        QCOMPARE(AssembledWheel::rowTurn(3, 4), 270.0);
        QCOMPARE(AssembledWheel::rowTurn(5, 0), 0.0);
        // The nearest row wraps round the wheel both ways.
        const struct { double turn; int rows; int row; } cases[] = {
            {29.0, 12, 1}, {14.0, 12, 0}, {16.0, 12, 1}, {359.0, 12, 0},
            {-30.0, 12, 11}, {-725.0, 12, 0}, {390.0, 12, 1}, {45.0, 0, 0},
        };
        for (const auto &c : cases)
            QCOMPARE(AssembledWheel::nearestRow(c.turn, c.rows), c.row);
    }

    // Rows of flat colours in one picture-mode box: the window shows the
    // turned row's colour, the paper around the window stays white.
    void theWindowShowsTheTurnedRow()
    {
        QTemporaryDir folder;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Colour")};
        Box box = makeBox(-0.8f, -0.1f, 0.4f, 0.2f);
        box.boxpictureflag = true;
        contents.boxes = {box};
        for (int i = 0; i < colours.size(); ++i) {
            QImage swatch(8, 8, QImage::Format_RGB32);
            swatch.fill(colours[i]);
            const QString path = folder.filePath(QStringLiteral("c%1.png").arg(i));
            QVERIFY(swatch.save(path));
            contents.rows.push_back(QStringList{path});
        }
        VolvelleDocument document;
        document.replaceContents(contents, QImage());
        LayerRenderer renderer(document, Qt::black);

        const int size = 400;
        AssembledWheel wheel;
        QVERIFY(!wheel.isReady(size, 1.0f, -1));
        wheel.build(renderer, document, size, 1.0f, -1);
        QVERIFY(wheel.isReady(size, 1.0f, -1));
        // The renderer's list holds the box alone, so the mouse finds boxes only.
        QCOMPARE(renderer.currentList().nlines, 1);

        // Window centre at model (-0.6, 0); paper at model (0, 0.5).
        const QPoint window(size / 2 - int(0.6 * size / 2), size / 2);
        const QPoint paper(size / 2, size / 4);
        for (int row = 0; row < colours.size(); ++row) {
            QImage frame(size, size, QImage::Format_RGB32);
            frame.fill(Qt::gray);
            QPainter painter(&frame);
            wheel.paint(painter, QPoint(0, 0), AssembledWheel::rowTurn(row, colours.size()));
            painter.end();
            QCOMPARE(frame.pixelColor(window), colours[row]);
            QCOMPARE(frame.pixelColor(paper), QColor(Qt::white));
        }

        wheel.invalidate();
        QVERIFY(!wheel.isReady(size, 1.0f, -1));
    }
};

QTEST_MAIN(AssembledWheelTest)
#include "test_assembledwheel.moc"
