/*
 * Checks the about window: its fixed text and size, and that a click on the home-page label hands
 * the link to the desktop URL handler while the window stays open. It also checks that several
 * such windows can be open at once with none modal, that Ctrl+W and the shared menu's Close both
 * close and delete it, and how its controls move on resize. Windows made by showNew are followed
 * through QPointer, and closedAndDeleted flushes deferred deletes so that a null pointer shows the
 * window was deleted, not only hidden.
 */
#include "ui/app/AboutInfo.h"
#include "ui/app/AboutOrbiscribe.h"
#include "ui/app/Menu.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Stands in for the system's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL handed over, in order; the link test expects exactly one.
    QList<QUrl> opened;

public slots:
    // Called by name through the slot string given to QDesktopServices::setUrlHandler, so renaming
    // it breaks the link test.
    void open(const QUrl &url) { opened << url; }
};

class TestAboutWindow : public QObject
{
    Q_OBJECT

private:
    // A QPointer turns null only once the widget is really destroyed, which for a deferred delete
    // happens when DeferredDelete events run; sending them here first lets a test tell a deleted
    // window from a hidden one.
    static bool closedAndDeleted(QPointer<AboutOrbiscribe> &window)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

private slots:
    void showsTheVersionHistoryAndCredits()
    {
        AboutOrbiscribe window;
        QCOMPARE(window.windowTitle(), QStringLiteral("About Orbiscribe"));
        // The starting size; the resize test below works out each new geometry from the change
        // against it.
        QCOMPARE(window.size(), QSize(349, 398));
        const QStringList expected = {
            QStringLiteral("v1 First version of Orbiscribe"),
            QStringLiteral("v8 Changed the data internals, use menus for format control, use cursors for rotate, "
                           "scale, move"),
            QStringLiteral("v9b Some more UI changes e.g. prefers to scale or rotate the current box if appropriate"),
            QStringLiteral("v10a Data import now sets up the right number of columns"),
        };
        // Compared line by line, so a trailing newline would add an empty fifth element and fail;
        // the block count checks the same from the document side.
        QCOMPARE(window.EditField1->toPlainText().split(QLatin1Char('\n')), expected);
        QCOMPARE(window.EditField1->document()->blockCount(), 4);
        QCOMPARE(window.StaticText1->text(), QString::fromUtf8(AboutInfo::copyright));
        // Both credit lines show whole in their labels.
        for (QLabel *label : {window.StaticText1, window.StaticText2})
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QCOMPARE(window.StaticText2->text(), QStringLiteral("Home Page: orbiscribe.org"));
        QCOMPARE(window.DoneButton->text(), QStringLiteral("Done"));
        QCOMPARE(window.EditField1->font().pointSize(), 10);
        QCOMPARE(window.DoneButton->font().pointSize(), 12);
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("DoneButton")));
    }

    void linkOpensTheHomePageAndStaysOpen()
    {
        UrlCatcher browser;
        // Https links go to the catcher instead of a browser; the handler is removed right after
        // the click so no later test sends its links here.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        QPointer<AboutOrbiscribe> window = AboutOrbiscribe::showNew();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QTest::mouseClick(window->StaticText2, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        // Exactly one URL was opened, and following the link leaves the window showing.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://orbiscribe.org/"))});
        QVERIFY(window->isVisible());
        window->close();
        QVERIFY(closedAndDeleted(window));
    }

    void twoWindowsCoexistAndNeitherIsModal()
    {
        QPointer<AboutOrbiscribe> first = AboutOrbiscribe::showNew();
        QPointer<AboutOrbiscribe> second = AboutOrbiscribe::showNew();
        // Each showNew makes a separate window rather than raising the one already shown, and no
        // application-modal widget exists while both show.
        QVERIFY(first != second);
        QVERIFY(first->isVisible());
        QVERIFY(second->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // Done closes and deletes only its own window; the other stays visible.
        QTest::mouseClick(first->DoneButton, Qt::LeftButton);
        QVERIFY(closedAndDeleted(first));
        QVERIFY(second && second->isVisible());
        second->close();
        QVERIFY(closedAndDeleted(second));
    }

    void ctrlWCloses()
    {
        QPointer<AboutOrbiscribe> window = AboutOrbiscribe::showNew();
        // The window must be active for the key to reach it, and focus sits in the text field so
        // the shortcut is checked from inside an editing control.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->EditField1->setFocus();

        QTest::keyClick(window->EditField1, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(closedAndDeleted(window));
    }

    void closeIsTheOnlyWindowCommandOfTheSharedMenu()
    {
        Menu menu;
        QPointer<AboutOrbiscribe> window = AboutOrbiscribe::showNew();
        // The shared menu acts on its front client; making the about window the front and
        // recomputing enabled states shows which commands apply to it.
        menu.setFrontClientOverride(window);
        menu.updateEnabledStates();
        QVERIFY(menu.item(MenuCommand::FileClose)->isEnabled());
        // A sample from the file, column, row and edit groups; each must be disabled for this
        // window.
        for (MenuCommand command : {MenuCommand::FileSave, MenuCommand::FilePrint, MenuCommand::ColumnsInsert,
                                    MenuCommand::RowsDelete, MenuCommand::EditZeroAngle})
            QVERIFY2(!menu.item(command)->isEnabled(), qPrintable(menu.item(command)->objectName()));

        menu.choose(MenuCommand::FileClose);
        // Cleared before the check so the menu keeps no pointer to the deleted window.
        menu.setFrontClientOverride(nullptr);
        QVERIFY(closedAndDeleted(window));
    }

    void textGrowsAndControlsKeepTheirDistanceToTheBottom()
    {
        AboutOrbiscribe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Layout at the starting 349 by 398 size.
        QCOMPARE(window.EditField1->geometry(), QRect(6, 6, 335, 352));
        QCOMPARE(window.DoneButton->geometry(), QRect(260, 370, 69, 20));

        window.resize(500, 600);
        // QTRY waits because a shown window's resize can take effect only after events are
        // processed.
        QTRY_COMPARE(window.size(), QSize(500, 600));
        // Growing by 151 by 202 widens and lengthens the text field by both, while the labels and
        // Done keep their x and width and move down by exactly 202, so their distance to the
        // bottom edge stays the same.
        QCOMPARE(window.EditField1->geometry(), QRect(6, 6, 335 + 151, 352 + 202));
        QCOMPARE(window.StaticText1->geometry(), QRect(6, 362 + 202, 242, 20));
        QCOMPARE(window.StaticText2->geometry(), QRect(6, 377 + 202, 242, 20));
        QCOMPARE(window.DoneButton->geometry(), QRect(260, 370 + 202, 69, 20));
    }
};

// A full QApplication is needed because the tests create and show widgets.
QTEST_MAIN(TestAboutWindow)
#include "test_aboutwindow.moc"
