#include "core/document/VolvelleDocument.h"
#include "support/BoxFixtures.h"
#include "support/CanvasMouse.h"
#include "support/ScriptedPrompts.h"
#include "ui/app/Menu.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/WheelTurning.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

// Turn Over in the assembled view: the same disc seen from the back, through
// the back cover's windows, at the same row; and what Preview and Copy give
// while the wheel is turned over.
class TurnOverTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<VolvelleWindow> window;
    QTemporaryDir folder;
    const QList<QColor> front{QColor(220, 0, 0), QColor(0, 180, 0), QColor(0, 0, 220), QColor(230, 200, 0)};
    const QList<QColor> back{QColor(0, 200, 200), QColor(200, 0, 200), QColor(90, 60, 20), QColor(250, 140, 0)};

    VolvelleCanvas &canvas() { return window->canvas(); }
    VolvelleDocument &doc() { return window->document(); }

    // A canvas pixel of a model point, as seen from the face shown.
    QPoint pixelOf(float x, float y) { return CanvasPixelOf(canvas(), x, y); }
    QColor shown(const QPoint &pixel) { return canvas().grab().toImage().pixelColor(pixel); }
    // The front window lies left of the centre as seen from the front, the
    // back window above it as seen from the back: each where the other face has paper.
    QColor inFrontWindow() { return shown(pixelOf(-0.6f, 0.0f)); }
    QColor inBackWindow() { return shown(pixelOf(0.0f, 0.55f)); }
    QString rowLabel() { return canvas().findChild<QLabel *>(QStringLiteral("RowShown"))->text(); }

    QString swatch(const QColor &colour, const QString &name)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.filePath(name);
        picture.save(path);
        return path;
    }

    // One picture column on each face, one flat colour a row; `backWindow` false leaves the back empty.
    void fillDocument(bool backWindow)
    {
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Front"), QStringLiteral("Back")};
        Box frontBox = makeBox(-0.8f, -0.1f, 0.4f, 0.2f);
        frontBox.boxpictureflag = true;
        Box backBox = makeBox(-0.2f, 0.45f, 0.4f, 0.2f);
        backBox.boxpictureflag = true;
        backBox.face = backWindow ? Face::Back : Face::Front;
        contents.boxes = {frontBox, backBox};
        for (int row = 0; row < front.size(); ++row)
            contents.rows.push_back(QStringList{swatch(front[row], QStringLiteral("f%1.png").arg(row)),
                                                swatch(back[row], QStringLiteral("b%1.png").arg(row))});
        doc().replaceContents(contents, QImage());
    }

    void choose(MenuCommand item) { menu->choose(item); }
    bool offered(MenuCommand item)
    {
        menu->updateEnabledStates();
        return menu->item(item)->isEnabled();
    }

    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas(), &move);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
    }

private slots:
    void init()
    {
        menu = std::make_unique<Menu>();
        window = std::make_unique<VolvelleWindow>(*menu, prompts);
        menu->setFrontClientOverride(window.get());
        fillDocument(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup()
    {
        doc().setModified(false);
        window.reset();
        menu.reset();
    }

    void turnOverIsOfferedOnlyForAnAssembledWheelWithABack()
    {
        QVERIFY(!offered(MenuCommand::ViewTurnOver)); // the front layer view
        choose(MenuCommand::ViewAssembledWheel);
        QVERIFY(offered(MenuCommand::ViewTurnOver));
        QVERIFY(!menu->item(MenuCommand::ViewTurnOver)->isChecked());
        fillDocument(false);
        QVERIFY(!offered(MenuCommand::ViewTurnOver));
        // Chosen anyway (its key pressed before the menus caught up), it does nothing.
        window->run(MenuCommand::ViewTurnOver);
        QCOMPARE(window->shownFace(), Face::Front);
    }

    void turningOverShowsTheSameRowThroughTheBackWindows()
    {
        choose(MenuCommand::ViewAssembledWheel);
        window->table().selectRow(2);
        QCOMPARE(inFrontWindow(), front[2]);
        QCOMPARE(inBackWindow(), QColor(Qt::white)); // the front cover has no hole there

        choose(MenuCommand::ViewTurnOver);
        QCOMPARE(window->shownFace(), Face::Back);
        QVERIFY(menu->item(MenuCommand::ViewTurnOver)->isChecked());
        QCOMPARE(window->wheelTurning().row(), 2);
        QCOMPARE(rowLabel(), QStringLiteral("Row 3 of 4, seen from the back"));
        QCOMPARE(inBackWindow(), back[2]);
        QCOMPARE(inFrontWindow(), QColor(Qt::white));

        // Rows step as they do on the front, through the back's windows.
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QCOMPARE(inBackWindow(), back[3]);
        QCOMPARE(window->table().selectedRow(), 3);
        window->table().selectRow(1);
        QCOMPARE(inBackWindow(), back[1]);

        choose(MenuCommand::ViewTurnOver);
        QCOMPARE(window->shownFace(), Face::Front);
        QVERIFY(!menu->item(MenuCommand::ViewTurnOver)->isChecked());
        QCOMPARE(inFrontWindow(), front[1]);
        QCOMPARE(rowLabel(), QStringLiteral("Row 2 of 4"));

        // Other views show the front; the wheel is still turned over when the assembled view returns.
        choose(MenuCommand::ViewTurnOver);
        choose(MenuCommand::ViewFrontLayer);
        QCOMPARE(window->shownFace(), Face::Front);
        QVERIFY(!menu->item(MenuCommand::ViewTurnOver)->isChecked());
        choose(MenuCommand::ViewAssembledWheel);
        QCOMPARE(window->shownFace(), Face::Back);
        QCOMPARE(inBackWindow(), back[1]);
    }

    // Seen from the back the disc turns the other way round, so a drag a
    // quarter turn clockwise on screen sets it a row back, not on.
    void aDragTurnedOverMovesTheDiscWithTheHand()
    {
        choose(MenuCommand::ViewAssembledWheel);
        choose(MenuCommand::ViewTurnOver);
        canvas().grab();
        drag(pixelOf(0.0f, 0.9f), pixelOf(0.88f, -0.1f));
        QCOMPARE(window->wheelTurning().row(), 3);
        QCOMPARE(inBackWindow(), back[3]);
        choose(MenuCommand::ViewTurnOver);
        QCOMPARE(inFrontWindow(), front[3]);
    }

    void aWheelThatLosesItsBackTurnsToTheFront()
    {
        choose(MenuCommand::ViewAssembledWheel);
        window->SelectBox(0);
        choose(MenuCommand::ViewTurnOver);
        // The selected front window is out of sight: it is no longer selected.
        QCOMPARE(window->curbox(), -1);
        // Moved to the front, below and right, clear of the first window in every row.
        Box moved = doc().box(1);
        moved.face = Face::Front;
        moved.boxx = 0.3f;
        moved.boxy = -0.7f;
        doc().setBox(1, moved);
        QCOMPARE(window->shownFace(), Face::Front);
        QVERIFY(!offered(MenuCommand::ViewTurnOver));
        QVERIFY(!menu->item(MenuCommand::ViewTurnOver)->isChecked());
        QCOMPARE(inFrontWindow(), front[0]);
    }

    void previewAndCopyShowTheBackWhileTurnedOver()
    {
        choose(MenuCommand::ViewAssembledWheel);
        choose(MenuCommand::ViewTurnOver);
        choose(MenuCommand::FilePreview);
        QCOMPARE(canvas().previewDisc(), Disc::TextBack);
        // That preview is the back side of the text disc, seen from the back, row 1 in place.
        canvas().showPreviewOnce(canvas().previewDisc());
        const QImage preview = canvas().grab().toImage();
        QCOMPARE(preview.pixelColor(pixelOf(0.0f, 0.55f)), back[0]);
        QCOMPARE(preview.pixelColor(pixelOf(-0.6f, 0.0f)), QColor(Qt::white));

        // Copy puts the back cover on the clipboard: its window where the back's is.
        canvas().setFocus();
        choose(MenuCommand::EditCopy);
        const QImage copied = QGuiApplication::clipboard()->image();
        const int side = std::min(canvas().width(), canvas().height());
        QCOMPARE(copied.size(), QSize(side, side));
        const auto at = [&](float x, float y) {
            return copied.pixelColor(int(side / 2 + x * side / 2), int(side / 2 - y * side / 2));
        };
        QCOMPARE(at(0.0f, 0.55f), QColor(128, 128, 128));
        QCOMPARE(at(-0.6f, 0.0f), QColor(Qt::white));
    }
};

QTEST_MAIN(TurnOverTest)
#include "test_turnover.moc"
