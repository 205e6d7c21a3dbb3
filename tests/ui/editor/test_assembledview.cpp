#include "core/document/VolvelleDocument.h"
#include "core/document/PageSetup.h"
#include "support/BoxFixtures.h"
#include "support/CanvasMouse.h"
#include "support/ScriptedPrompts.h"
#include "ui/app/Menu.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/FitWatcher.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/WheelTurning.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

// The assembled wheel in a real window: turning it by keys, the mouse wheel,
// dragging and the table, and the marks of text too long for its window.
class AssembledViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<VolvelleWindow> window;
    QTemporaryDir folder;
    const QList<QColor> colours{QColor(220, 0, 0), QColor(0, 180, 0), QColor(0, 0, 220), QColor(230, 200, 0)};

    VolvelleCanvas &canvas() { return window->canvas(); }
    VolvelleDocument &doc() { return window->document(); }

    QPoint pixelOf(float x, float y) { return CanvasPixelOf(canvas(), x, y); }

    QColor shown(const QPoint &pixel) { return canvas().grab().toImage().pixelColor(pixel); }
    // Inside the first column's window.
    QColor inWindow() { return shown(pixelOf(-0.6f, 0.0f)); }

    QString rowLabel() { return canvas().findChild<QLabel *>(QStringLiteral("RowShown"))->text(); }

    // Column 0: a picture of one colour per row, its window left of the
    // centre; column 1: text, its window up and to the right, clear of
    // column 0's window in every row's place.
    void fillDocument(const QStringList &texts)
    {
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Colour"), QStringLiteral("Word")};
        Box picture = makeBox(-0.8f, -0.1f, 0.4f, 0.2f);
        picture.boxpictureflag = true;
        contents.boxes = {picture, makeBox(0.35f, 0.3f, 0.4f, 0.1f)};
        for (int i = 0; i < colours.size(); ++i) {
            QImage swatch(8, 8, QImage::Format_RGB32);
            swatch.fill(colours[i]);
            const QString path = folder.filePath(QStringLiteral("c%1.png").arg(i));
            QVERIFY(swatch.save(path));
            contents.rows.push_back(QStringList{path, texts.value(i)});
        }
        doc().replaceContents(contents, QImage());
    }

    void choose(MenuCommand item) { menu->choose(item); }

private slots:
    void init()
    {
        menu = std::make_unique<Menu>();
        window = std::make_unique<VolvelleWindow>(*menu, prompts);
        menu->setFrontClientOverride(window.get());
        fillDocument({});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup()
    {
        doc().setModified(false);
        window.reset();
        menu.reset();
    }

    void theViewMenuSwitchesLastingViews()
    {
        QVERIFY(menu->item(MenuCommand::ViewFrontLayer)->isChecked());
        // The front layer shows the selected box's fill in the window.
        const QColor boxFill = window->renderer().highlight();
        QCOMPARE(inWindow(), boxFill);
        choose(MenuCommand::ViewTextLayer);
        QVERIFY(menu->item(MenuCommand::ViewTextLayer)->isChecked());
        QVERIFY(!menu->item(MenuCommand::ViewFrontLayer)->isChecked());
        // The text layer lasts beyond one repaint, unlike Preview, and shows edited cells.
        QCOMPARE(inWindow(), colours[0]);
        QCOMPARE(inWindow(), colours[0]);
        doc().setCell(0, 0, doc().cell(2, 0));
        QCOMPARE(inWindow(), colours[2]);
        choose(MenuCommand::ViewAssembledWheel);
        QCOMPARE(window->layerView(), LayerView::Assembled);
        QVERIFY(menu->item(MenuCommand::ViewAssembledWheel)->isChecked());
        choose(MenuCommand::ViewFrontLayer);
        QCOMPARE(inWindow(), boxFill);
    }

    void theCheckMarksFollowTheFrontWindow()
    {
        choose(MenuCommand::ViewAssembledWheel);
        VolvelleWindow other(*menu, prompts);
        menu->setFrontClientOverride(&other);
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::ViewFrontLayer)->isChecked());
        QVERIFY(!menu->item(MenuCommand::ViewAssembledWheel)->isChecked());
        menu->setFrontClientOverride(window.get());
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::ViewAssembledWheel)->isChecked());
        QCOMPARE(other.layerView(), LayerView::Front);
    }

    void pageDownTurnsToTheNextRow()
    {
        choose(MenuCommand::ViewAssembledWheel);
        QCOMPARE(inWindow(), colours[0]);
        QCOMPARE(rowLabel(), QStringLiteral("Row 1 of 4"));
        // The paper beside the window hides the rest of the text disc.
        QCOMPARE(shown(pixelOf(0.0f, 0.6f)), QColor(Qt::white));

        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QCOMPARE(inWindow(), colours[1]);
        QCOMPARE(rowLabel(), QStringLiteral("Row 2 of 4"));
        QCOMPARE(window->table().selectedRow(), 1);

        QTest::keyClick(window.get(), Qt::Key_PageUp);
        QTest::keyClick(window.get(), Qt::Key_PageUp);
        QCOMPARE(inWindow(), colours[3]); // wrapped round to the last row
    }

    void theTableAndTheWheelFollowEachOther()
    {
        choose(MenuCommand::ViewAssembledWheel);
        window->table().selectRow(2);
        QCOMPARE(inWindow(), colours[2]);
        QCOMPARE(rowLabel(), QStringLiteral("Row 3 of 4"));

        // One notch towards the user moves on one row, as Page Down does.
        const QPoint centre = pixelOf(0.0f, 0.0f);
        QWheelEvent notch(centre, canvas().mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas(), &notch);
        QCOMPARE(inWindow(), colours[3]);
        QCOMPARE(window->table().selectedRow(), 3);

        // An edited cell is drawn anew, not taken from the turned picture.
        doc().setCell(3, 0, doc().cell(0, 0));
        QCOMPARE(inWindow(), colours[0]);
    }

    void draggingTheDiscSnapsToTheNearestRow()
    {
        choose(MenuCommand::ViewAssembledWheel);
        // From the top of the disc a little more than a quarter turn clockwise: one row on.
        const QPoint from = pixelOf(0.0f, 0.9f);
        const QPoint to = pixelOf(0.88f, -0.1f);
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas(), &move);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
        QCOMPARE(window->wheelTurning().row(), 1);
        QCOMPARE(inWindow(), colours[1]);
    }

    void boxesStillMoveInTheAssembledView()
    {
        choose(MenuCommand::ViewAssembledWheel);
        canvas().grab();
        const QPoint from = pixelOf(-0.6f, 0.0f);
        const QPoint to = pixelOf(-0.6f, 0.2f);
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas(), &move);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
        QCOMPARE(window->curbox(), 0);
        QVERIFY(std::abs(doc().box(0).boxy - 0.1f) < 0.01f);
        QCOMPARE(window->wheelTurning().row(), 0);
        // The moved window still shows its row through the new place.
        QCOMPARE(shown(pixelOf(-0.6f, 0.2f)), colours[0]);
    }

    void textTooLongIsMarkedAndOutlined()
    {
        fillDocument({QStringLiteral("Mon"), QStringLiteral("Tuesday Wednesday Thursday Friday Saturday")});
        const FitReport &report = window->fitWatcher().report();
        QCOMPARE(report.count(), 1);
        const QModelIndex tooLong = doc().index(1, 1);
        QCOMPARE(doc().data(tooLong, Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
        const QString tip = doc().data(tooLong, Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("lines fit")), qPrintable(tip));
        QVERIFY(!doc().data(doc().index(0, 1), Qt::DecorationRole).isValid());

        // The window of the text that does not fit is outlined in red when its row shows.
        choose(MenuCommand::ViewAssembledWheel);
        const QPoint edge = pixelOf(0.55f, 0.4f);
        const auto isRed = [](const QColor &c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
        const auto redNear = [&] {
            const QImage frame = canvas().grab().toImage();
            for (int dy = -2; dy <= 2; ++dy)
                if (isRed(frame.pixelColor(edge + QPoint(0, dy))))
                    return true;
            return false;
        };
        QVERIFY(!redNear());
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QVERIFY(redNear());
    }

    void aMovedRowTakesItsMarkAndItsPlaceOnTheWheel()
    {
        fillDocument({QStringLiteral("Mon"), QStringLiteral("Tuesday Wednesday Thursday Friday Saturday")});
        QCOMPARE(window->fitWatcher().report().count(), 1);
        choose(MenuCommand::ViewAssembledWheel);
        window->table().selectRow(0);
        QCOMPARE(inWindow(), colours[0]);

        // The row that does not fit moves to the top, as a drag in the table does.
        emit window->table().rowMoveRequested(1, 0);
        QCOMPARE(window->fitWatcher().report().count(), 1);
        QVERIFY(doc().data(doc().index(0, 1), Qt::DecorationRole).isValid());
        QVERIFY(!doc().data(doc().index(1, 1), Qt::DecorationRole).isValid());
        QCOMPARE(window->wheelTurning().row(), 0);
        QCOMPARE(inWindow(), colours[1]);

        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(window->fitWatcher().report().count(), 1);
        QVERIFY(!doc().data(doc().index(0, 1), Qt::DecorationRole).isValid());
        QVERIFY(doc().data(doc().index(1, 1), Qt::DecorationRole).isValid());
        window->table().selectRow(0);
        QCOMPARE(inWindow(), colours[0]);
    }

    void anEditedCellIsMarkedAndClearedAloneAndUndoFollows()
    {
        const QString tooLong = QStringLiteral("Tuesday Wednesday Thursday Friday Saturday");
        fillDocument({tooLong, QStringLiteral("Mon")});
        FitWatcher &watcher = window->fitWatcher();
        QCOMPARE(watcher.report().count(), 1);
        const auto marked = [this](int row) { return doc().data(doc().index(row, 1), Qt::DecorationRole).isValid(); };

        doc().setCell(1, 1, tooLong);
        QCOMPARE(watcher.report().count(), 2);
        QVERIFY(marked(0) && marked(1));
        QVERIFY(watcher.report().reason(1, 1).contains(QStringLiteral("lines fit")));

        doc().setCell(0, 1, QStringLiteral("Tue"));
        QCOMPARE(watcher.report().count(), 1);
        QVERIFY(!marked(0) && marked(1));

        // Moving and turning a window (each step of a drag) leaves what fits
        // as it was, so nothing is checked again.
        QSignalSpy checks(&watcher, &FitWatcher::reportChanged);
        Box moved = doc().box(1);
        moved.boxx += 0.1f;
        moved.boxorientation += 0.3f;
        doc().setBox(1, moved);
        QCoreApplication::processEvents();
        QCOMPARE(checks.count(), 0);

        // A wider window makes every cell fit: a change of a box checks them all.
        Box wide = doc().box(1);
        wide.boxdx = 1.2f;
        wide.boxdy = 0.5f;
        doc().setBox(1, wide);
        QCOMPARE(watcher.report().count(), 0);
        QVERIFY(!marked(1));
    }

    // A whole check of a large table leaves the window's events running
    // between its slices, and a cell edited meanwhile is judged as it is now.
    void aLargeTableIsCheckedWithoutHoldingTheWindowUp()
    {
        FitWatcher &watcher = window->fitWatcher();
        watcher.report();
        const QString tooLong = QStringLiteral("Tuesday Wednesday Thursday Friday Saturday");
        DocumentContents contents = doc().contents();
        contents.rows.assign(30000, QStringList{QString(), tooLong});
        QSignalSpy done(&watcher, &FitWatcher::reportChanged);
        doc().replaceContents(contents, QImage());

        int ticks = 0;
        QTimer tick;
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (++ticks == 3)
                doc().setCell(0, 1, QStringLiteral("Tue")); // a cell the check has passed
        });
        tick.start();
        QVERIFY(done.wait(60000));
        tick.stop();
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QCOMPARE(watcher.report().count(), 29999);
        QVERIFY(watcher.report().reason(0, 1).isEmpty());
        QVERIFY(!watcher.report().reason(29999, 1).isEmpty());
    }

    void aDocumentWithoutRowsSaysSo()
    {
        DocumentContents contents = doc().contents();
        contents.rows.clear();
        doc().replaceContents(contents, QImage());
        choose(MenuCommand::ViewAssembledWheel);
        QCOMPARE(rowLabel(), QStringLiteral("No rows"));
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QCOMPARE(rowLabel(), QStringLiteral("No rows"));
        doc().insertEmptyRow(0);
        QCOMPARE(rowLabel(), QStringLiteral("Row 1 of 1"));
        doc().removeRowAt(0);
        QCOMPARE(rowLabel(), QStringLiteral("No rows"));
    }

    void exportAndPrintSayHowManyDoNotFit()
    {
        fillDocument({QStringLiteral("Tuesday Wednesday Thursday Friday Saturday"),
                      QStringLiteral("Wednesday Thursday Friday Saturday Sunday")});
        int dialogs = 0;
        prompts.onDialog = [&dialogs](QDialog &) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        prompts.yesNoAnswers = QStringList{QStringLiteral("no"), QStringLiteral("yes")};
        choose(MenuCommand::FileExportVolvelle);
        QCOMPARE(dialogs, 0);
        QVERIFY2(prompts.questions.last().startsWith(QStringLiteral("2 cells do not fit")),
                 qPrintable(prompts.questions.last()));
        QVERIFY(prompts.questions.last().contains(QStringLiteral("Export anyway?")));
        choose(MenuCommand::FilePrint);
        QCOMPARE(dialogs, 1);
        QVERIFY(prompts.questions.last().contains(QStringLiteral("Print anyway?")));
        // Print Sheet asks before its print dialog; Export for Making asks
        // after its own dialog, at the diameter chosen there, so a dialog
        // closed without exporting asks nothing.
        prompts.yesNoAnswers = QStringList{QStringLiteral("no")};
        const int before = prompts.questions.size();
        choose(MenuCommand::FileExportForMaking);
        QCOMPARE(dialogs, 2);
        QCOMPARE(prompts.questions.size(), before);
        choose(MenuCommand::FilePrintSheet);
        QCOMPARE(prompts.questions.size(), before + 1);
        QVERIFY(prompts.questions.last().contains(QStringLiteral("Print anyway?")));

        // With every cell fitting nothing is asked.
        fillDocument({});
        const int asked = prompts.questions.size();
        choose(MenuCommand::FileExportVolvelle);
        QCOMPARE(dialogs, 3);
        QCOMPARE(prompts.questions.size(), asked);
    }

    void theStatusBarSaysWhatWasMade()
    {
        prompts.onDialog = [](QDialog &dialog) {
            dialog.findChild<QComboBox *>("Format")->setCurrentIndex(1); // PDF
            dialog.findChild<QComboBox *>("Layer")->setCurrentIndex(2);  // the sheet
            dialog.findChild<QLineEdit *>("Diameter")->setText(QStringLiteral("150mm"));
            dialog.findChild<QPushButton *>("ExportButton")->click();
            return dialog.result();
        };
        prompts.saveFiles = {folder.filePath(QStringLiteral("Moon.pdf"))};
        choose(MenuCommand::FileExportForMaking);
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Moon.pdf"))).size() > 0);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Wrote Moon.pdf \u2014 2 pages"));
    }

    void theAssembledWheelShowsItsGrip()
    {
        const int whole = std::min(canvas().width(), canvas().height()) - 10;
        choose(MenuCommand::ViewAssembledWheel);
        // The ring of the text disc (8 mm at 180 mm) stands out around the front disc.
        QCOMPARE(canvas().layerSize(), int(whole * 180.0 / 196.0));
        const QImage frame = canvas().grab().toImage();
        const QPointF centre = QPointF(canvas().layerOrigin()) + QPointF(canvas().layerSize() / 2.0, canvas().layerSize() / 2.0);
        const double ringRadius = canvas().layerSize() / 2.0 * 196.0 / 180.0;
        int outline = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const double a = degree * M_PI / 180.0;
            int darkest = 255;
            for (double r = ringRadius - 2.0; r <= ringRadius + 1.0; r += 0.5) {
                const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * r;
                darkest = std::min(darkest, qGray(frame.pixel(at.toPoint())));
            }
            outline += darkest < 200 ? 1 : 0;
        }
        QVERIFY2(outline > 300, qPrintable(QString::number(outline)));

        // Without a grip the discs are the same size again.
        MakingSettings none;
        none.grip = Grip::None;
        doc().setPrinterInfo(MakingSettingsIntoText(doc().printerInfo(), none));
        canvas().grab();
        QCOMPARE(canvas().layerSize(), whole);
    }
};

QTEST_MAIN(AssembledViewTest)
#include "test_assembledview.moc"
