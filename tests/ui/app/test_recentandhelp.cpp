/*
 * Tests Open Recent and the Help menu. Opened and saved documents must be listed newest first,
 * kept in QSettings, capped at ten with no repeats, opened again when chosen, and removed with a
 * message once their file is gone. Help must open a single guide window with the required text and
 * pictures, and an About window. initTestCase points user settings at a temporary folder. init
 * clears those settings and builds a fresh Menu, ScriptedPrompts and App. cleanup deletes the
 * windows the test opened, flushes deferred deletes, and destroys App before Menu.
 */
#include "core/document/VolvelleFile.h"
#include "core/files/RecentDocuments.h"
#include "ui/app/AboutOrbiscribe.h"
#include "ui/app/App.h"
#include "ui/app/Menu.h"
#include "ui/app/UserGuideWindow.h"
#include "ui/editor/VolvelleWindow.h"
#include "support/ScriptedPrompts.h"
#include "support/ShownWindows.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

// Open Recent (kept in the settings, a vanished file taken off with a word)
// and the Help menu's guide and About.
class RecentAndHelpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // The prompts object is passed to each App, so tests can script file dialogs and read the
    // messages shown.
    ScriptedPrompts prompts;
    std::unique_ptr<App> app;
    // Holds the wheel files the tests save and open.
    QTemporaryDir dir;
    // Becomes the user settings path, so recent lists never touch the real settings.
    QTemporaryDir settingsDir;

    // Saves a wheel whose first cell is its own file name, so a document opened later can be
    // identified by its content. Returns an empty string if the save fails.
    QString savedWheel(const QString &name)
    {
        VolvelleDocument source;
        source.setCell(0, 0, name);
        const QString path = dir.filePath(name);
        return VolvelleFile::save(source.contents(), path).status == VolvelleFile::SaveStatus::Saved ? path
                                                                                                    : QString();
    }

    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction *item : menu->itemArray(MenuCommand::FileRecent))
            captions << item->text().section(QStringLiteral("  ("), 0, 0);
        return captions;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid() && settingsDir.isValid());
        // Set before any QSettings is constructed, so every default QSettings in this binary uses
        // settingsDir.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    void init()
    {
        // Clearing before the Menu and App are built means each test starts with an empty recent
        // list.
        QSettings().clear();
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
        app = std::make_unique<App>(*menu, prompts);
    }

    void cleanup()
    {
        // Windows are gathered first as QPointers, so one deleted as a side effect of deleting
        // another reads null and is skipped.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VolvelleWindow *>(w) || qobject_cast<UserGuideWindow *>(w)
                || qobject_cast<AboutOrbiscribe *>(w))
                windows.append(w);
        for (const QPointer<QWidget> &w : windows)
            if (w) {
                if (auto *window = qobject_cast<VolvelleWindow *>(w.data()))
                    window->document().setModified(false);
                delete w.data();
            }
        // Runs pending deleteLater calls now, so no window outlives the App and Menu that are
        // reset next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        menu.reset();
    }

    void openedAndSavedDocumentsAreListedNewestFirst()
    {
        app->start();
        menu->updateEnabledStates();
        // With an empty list, Open Recent is disabled.
        QVERIFY(!menu->item(MenuCommand::FileOpenRecent)->isEnabled());
        app->openFile(savedWheel("a.vol"));
        app->openFile(savedWheel("b.vol"));
        QCOMPARE(recentCaptions(), QStringList({"b.vol", "a.vol"}));

        VolvelleWindow *window = ShownWindows<VolvelleWindow>().first();
        menu->setFrontClientOverride(window);
        prompts.saveFiles = {dir.filePath("c.vol")};
        // Save As to c.vol makes the list c, b, a. Opening a.vol again moves it to the front
        // without repeating it, which gives a, c, b.
        menu->choose(MenuCommand::FileSaveAs);
        app->openFile(dir.filePath("a.vol"));
        QCOMPARE(recentCaptions(), QStringList({"a.vol", "c.vol", "b.vol"}));
        QVERIFY(menu->item(MenuCommand::FileOpenRecent)->isEnabled());
        // Each recent item carries its full path as data, while its caption shows only the file
        // name.
        QCOMPARE(menu->itemArray(MenuCommand::FileRecent).first()->data().toString(), dir.filePath("a.vol"));

        // The next run offers the same list.
        QCOMPARE(RecentDocuments().paths(),
                 QStringList({dir.filePath("a.vol"), dir.filePath("c.vol"), dir.filePath("b.vol")}));
    }

    void theListKeepsTheLastTen()
    {
        // Adding 0 through 11 keeps the ten newest, 11 down to 2. Adding 5 again moves it to the
        // front without a second entry, which leaves 2 last.
        RecentDocuments recent;
        for (int i = 0; i < 12; ++i)
            recent.add(dir.filePath(QStringLiteral("%1.vol").arg(i)));
        recent.add(dir.filePath("5.vol"));
        QCOMPARE(recent.paths().size(), 10);
        QCOMPARE(recent.paths().first(), dir.filePath("5.vol"));
        QCOMPARE(recent.paths().last(), dir.filePath("2.vol"));
        QCOMPARE(recent.paths().count(dir.filePath("5.vol")), 1);
    }

    void choosingARecentDocumentOpensIt()
    {
        app->start();
        app->openFile(savedWheel("a.vol"));
        app->openFile(savedWheel("b.vol"));
        for (VolvelleWindow *window : ShownWindows<VolvelleWindow>())
            delete window;
        app->start();
        menu->updateEnabledStates();
        // Index 1 is the second entry. b.vol was opened last, so this is a.vol.
        menu->choose(MenuCommand::FileRecent, 1);
        const QList<VolvelleWindow *> windows = ShownWindows<VolvelleWindow>();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first()->document().theFile(), dir.filePath("a.vol"));
        // The first cell holds the file's own name, proving the file's content was loaded.
        QCOMPARE(windows.first()->document().cell(0, 0), QStringLiteral("a.vol"));
    }

    void aVanishedDocumentIsTakenOffWithAMessage()
    {
        app->start();
        app->openFile(savedWheel("gone.vol"));
        app->openFile(savedWheel("kept.vol"));
        QVERIFY(QFile::remove(dir.filePath("gone.vol")));
        menu->updateEnabledStates();
        // Index 1 is gone.vol, which was opened first and whose file has just been removed.
        menu->choose(MenuCommand::FileRecent, 1);
        // Flushes deferred deletes before counting messages and reading the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(prompts.messages.size(), 1);
        // The message names the path with native separators.
        QVERIFY(prompts.messages.first().contains(QDir::toNativeSeparators(dir.filePath("gone.vol"))));
        QCOMPARE(recentCaptions(), QStringList{"kept.vol"});
        QCOMPARE(RecentDocuments().paths(), QStringList{dir.filePath("kept.vol")});
    }

    void helpShowsTheGuideAndAbout()
    {
        app->start();
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::HelpUserGuide)->isEnabled());
        menu->choose(MenuCommand::HelpUserGuide);
        // Choosing the guide twice must still leave a single guide window.
        menu->choose(MenuCommand::HelpUserGuide); // one guide window, brought to the front
        const QList<UserGuideWindow *> guides = ShownWindows<UserGuideWindow>();
        QCOMPARE(guides.size(), 1);
        QTextBrowser &browser = guides.first()->browser();
        QVERIFY(browser.toPlainText().contains("Making a first wheel"));
        QVERIFY(browser.toPlainText().contains("Undo and redo"));
        // The views and the outputs for making are explained by their menu names.
        for (MenuCommand item : {MenuCommand::ViewFrontLayer, MenuCommand::ViewTextLayer, MenuCommand::ViewAssembledWheel,
                                 MenuCommand::ViewBackFace, MenuCommand::ColumnsMoveToOtherFace,
                                 MenuCommand::ViewTurnOver,
                                 MenuCommand::FileExportForMaking, MenuCommand::FilePrintSheet}) {
            // Strips mnemonic markers and the ellipsis (U+2026), so "Export for Making…" is looked
            // for as "Export for Making".
            const QString name = menu->item(item)->text().remove(QLatin1Char('&')).remove(QChar(0x2026));
            QVERIFY2(browser.toPlainText().contains(name), qPrintable(name));
        }
        QVERIFY(browser.toPlainText().contains("--check"));
        for (const char *picture : {"editor.png", "geometry.png", "undo.png"}) {
            // Each picture must resolve as an image resource of the guide's document. An invalid
            // variant or a null image fails and names the picture.
            const QVariant image = browser.document()->resource(QTextDocument::ImageResource, QUrl(picture));
            QVERIFY2(image.isValid() && !image.value<QImage>().isNull(), picture);
        }

        QVERIFY(menu->item(MenuCommand::HelpAbout)->isEnabled());
        menu->choose(MenuCommand::HelpAbout);
        QCOMPARE(ShownWindows<AboutOrbiscribe>().size(), 1);
    }
};

// Creates the application object and runs each private slot in order.
QTEST_MAIN(RecentAndHelpTest)
#include "test_recentandhelp.moc"
