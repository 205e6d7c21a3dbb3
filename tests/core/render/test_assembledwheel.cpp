#include "core/document/VolvelleDocument.h"
#include "core/render/AssembledWheel.h"
#include "core/render/LayerRenderer.h"
#include "support/BoxFixtures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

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

    // A window on each face, each showing one flat colour a row, the colours
    // of the two faces all different. Turned to a row, the front shows that
    // row's front colour in the front window; turned over, the same turn shows
    // that row's back colour in the back window. Five rows, so a disc turned
    // the wrong way shows another row.
    void turnedOverTheBackWindowShowsTheSameRow()
    {
        QTemporaryDir folder;
        const QList<QColor> front{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::darkRed};
        const QList<QColor> back{Qt::cyan, Qt::magenta, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Front"), QStringLiteral("Back")};
        Box frontBox = makeBox(-0.8f, -0.1f, 0.4f, 0.2f);
        frontBox.boxpictureflag = true;
        // Above the centre as seen from the back, turned a little so a mirror shows.
        Box backBox = makeBox(-0.1f, 0.45f, 0.4f, 0.2f, 0.3f);
        backBox.boxpictureflag = true;
        backBox.face = Face::Back;
        contents.boxes = {frontBox, backBox};
        const auto swatch = [&](const QColor &colour, const QString &name) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(colour);
            const QString path = folder.filePath(name);
            picture.save(path);
            return path;
        };
        for (int row = 0; row < front.size(); ++row)
            contents.rows.push_back(QStringList{swatch(front[row], QStringLiteral("f%1.png").arg(row)),
                                                swatch(back[row], QStringLiteral("b%1.png").arg(row))});
        VolvelleDocument document;
        document.replaceContents(contents, QImage());
        QVERIFY(document.isDoubleSided());
        LayerRenderer renderer(document, Qt::black);

        const int size = 400;
        const auto pixel = [&](double x, double y) {
            return QPoint(int(size / 2 + x * size / 2), int(size / 2 - y * size / 2));
        };
        // Window centres, each as seen from its own face.
        const QPoint frontWindow = pixel(-0.6, 0.0);
        const double c = std::cos(0.3), s = std::sin(0.3);
        const QPoint backWindow = pixel(-0.1 + 0.2 * c - 0.1 * s, 0.45 + 0.2 * s + 0.1 * c);
        const auto frame = [&](AssembledWheel &wheel, Face face, int row) {
            wheel.setFace(face);
            if (!wheel.isReady(size, 1.0f, -1))
                wheel.build(renderer, document, size, 1.0f, -1);
            QImage picture(size, size, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QPainter painter(&picture);
            wheel.paint(painter, QPoint(0, 0), AssembledWheel::rowTurn(row, front.size()));
            return picture;
        };

        AssembledWheel wheel;
        for (int row = 0; row < front.size(); ++row) {
            const QImage seenFromFront = frame(wheel, Face::Front, row);
            QCOMPARE(seenFromFront.pixelColor(frontWindow), front[row]);
            QCOMPARE(seenFromFront.pixelColor(backWindow), QColor(Qt::white)); // no hole there in the front
            const QImage seenFromBack = frame(wheel, Face::Back, row);
            QCOMPARE(seenFromBack.pixelColor(backWindow), back[row]);
            QCOMPARE(seenFromBack.pixelColor(frontWindow), QColor(Qt::white));
        }

        // Turning over and back keeps each face's pictures: none is drawn again,
        // and the renderer's list follows the face for hit testing.
        wheel.setFace(Face::Front);
        QVERIFY(!wheel.isReady(size, 1.0f, -1));
        const qint64 text = wheel.textDisc().cacheKey();
        const qint64 cover = wheel.front().cacheKey();
        wheel.build(renderer, document, size, 1.0f, -1);
        QVERIFY(wheel.isReady(size, 1.0f, -1));
        QCOMPARE(wheel.textDisc().cacheKey(), text);
        QCOMPARE(wheel.front().cacheKey(), cover);
        QVERIFY(!renderer.currentList().lines[0]->locked);
        QVERIFY(renderer.currentList().lines[1]->locked);
        wheel.setFace(Face::Back);
        wheel.build(renderer, document, size, 1.0f, -1);
        QVERIFY(renderer.currentList().lines[0]->locked);
        QVERIFY(!renderer.currentList().lines[1]->locked);
    }
};

QTEST_MAIN(AssembledWheelTest)
#include "test_assembledwheel.moc"
