/*
 * Drives App and Menu as a user would, with ScriptedPrompts answering every dialog. The tests
 * cover New and Open, reuse of an untouched window, refusal of damaged or unreadable files, drag
 * and drop, Quit with unsaved work, and recognising a file already open under another name. They
 * also cover a save that would replace a file changed on disk, a file with no columns, and files
 * given on the command line. init builds a fresh Menu, prompts and App for each test; cleanup
 * deletes every editor window before the App and Menu they were made with. Files are written into
 * one temporary folder, settings into another.
 */
#include "ui/app/App.h"
#include "ui/app/Menu.h"
#include "core/document/VolvelleFile.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/TableNavigation.h"
#include "support/ScriptedPrompts.h"
#include "support/ShownWindows.h"
#include "support/WindowCleanup.h"

#include <QMimeData>
#include <QSettings>
#include <QtTest>

#include <unistd.h>
#include <sys/stat.h>
#include <memory>

// The application's New and Open, and the reuse of an untouched window.
class AppTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // App is given this object by reference, so it must outlive app; init resets it in place
    // instead of replacing it, which keeps that reference valid.
    ScriptedPrompts prompts;
    std::unique_ptr<App> app;
    // Holds every saved, damaged, linked and piped file the tests make, removed with the test
    // object.
    QTemporaryDir dir;
    QTemporaryDir settingsDir;

    // Only visible editor windows count, so a closed window still waiting for deletion is left
    // out.
    static QList<VolvelleWindow *> windows() { return ShownWindows<VolvelleWindow>(); }

    // Writes a two-column document whose first cell is Monday and returns its path, or an empty
    // path when the save did not succeed.
    QString savedWheel(const QString &name)
    {
        VolvelleDocument source;
        source.setCell(0, 0, "Monday");
        source.appendColumn("Second", Box::newBox());
        const QString path = dir.filePath(name);
        const VolvelleFile::SaveResult saved = VolvelleFile::save(source.contents(), path);
        return saved.status == VolvelleFile::SaveStatus::Saved ? path : QString();
    }

    // Writes bytes the reader refuses, as damagedFileChangesNothing checks through the message
    // shown; an empty path means the file could not be created.
    QString damagedFile()
    {
        const QString path = dir.filePath("damaged.vol");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QByteArray::fromHex("000004D6000100"));
        return path;
    }

private slots:
    void initTestCase()
    {
        // Open Recent keeps its list in the settings; never in the user's own.
        QVERIFY(settingsDir.isValid());
        // Set before any App exists, so every settings object made afterwards reads and writes
        // only the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    void init()
    {
        menu = std::make_unique<Menu>();
        // Reassigned in place rather than replaced: App keeps a reference to this object.
        prompts = ScriptedPrompts();
        app = std::make_unique<App>(*menu, prompts);
    }

    void cleanup()
    {
        // Windows are deleted first, while the App and Menu they were made with still exist.
        DeleteEveryEditorWindow();
        app.reset();
        menu.reset();
    }

    void startOpensOneWindowAndNewOpensMore()
    {
        app->start();
        QCOMPARE(windows().size(), 1);
        // Menu commands act through the front client, so one is set and the enabled states
        // recomputed before choosing.
        menu->setFrontClientOverride(windows().first());
        menu->updateEnabledStates();
        menu->choose(MenuCommand::FileNew);
        menu->choose(MenuCommand::FileNew);
        QCOMPARE(windows().size(), 3);
        for (VolvelleWindow *window : windows())
            QCOMPARE(window->windowTitle(), QStringLiteral("Untitled Volvelle[*]"));
        // Cleared so the menu keeps no pointer to windows that cleanup deletes.
        menu->setFrontClientOverride(nullptr);
    }

    void openReusesAnUntouchedWindow()
    {
        app->start();
        VolvelleWindow *first = windows().first();
        // The single scripted answer to the open dialog is the freshly saved file's path.
        prompts.openFiles = {savedWheel("wheel.vol")};
        app->run(MenuCommand::FileOpen);
        // The untouched untitled window took the file instead of a new one opening; afterwards no
        // box is current and the loaded document counts as unmodified.
        QCOMPARE(windows().size(), 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("wheel.vol[*]"));
        QCOMPARE(first->document().cell(0, 0), QStringLiteral("Monday"));
        QCOMPARE(first->document().columns(), 2);
        QCOMPARE(first->curbox(), -1);
        QVERIFY(!first->document().modified());
    }

    void openMakesANewWindowWhenTheOnlyOneHoldsWork()
    {
        app->start();
        VolvelleWindow *first = windows().first();
        // One typed cell means the window holds work, so the open goes to a second window and the
        // typing stays.
        first->document().setCell(0, 0, "typed");
        app->openFile(savedWheel("wheel.vol"));
        QCOMPARE(windows().size(), 2);
        QCOMPARE(first->document().cell(0, 0), QStringLiteral("typed"));
    }

    void damagedFileChangesNothing()
    {
        app->start();
        VolvelleWindow *first = windows().first();
        first->document().setCell(0, 0, "typed");
        // With work in the only window, a new window is made for the open and removed again when
        // reading fails.
        app->openFile(damagedFile());
        QCOMPARE(prompts.messages, QStringList{"Invalid saved Volvelle file"});
        QCOMPARE(windows().size(), 1); // the window made for the open is gone again
        QCOMPARE(first->document().cell(0, 0), QStringLiteral("typed"));

        // Emptied and marked unmodified, the window can be reused; a failed open into it must
        // leave an untitled document with its default first heading.
        first->document().setCell(0, 0, QString());
        first->document().setModified(false);
        app->openFile(damagedFile()); // into the reusable window
        QCOMPARE(windows().size(), 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled Volvelle[*]"));
        QVERIFY(first->document().theFile().isEmpty());
        QCOMPARE(first->document().heading(0), QStringLiteral("First"));
    }

    // A missing path, a folder and a named pipe must each give the same read message and no extra
    // window. The pipe has no writer, so opening it for reading would block; its row expects the
    // report without any read.
    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.vol";
        QTest::newRow("a folder") << "folder.vol";
        QTest::newRow("a pipe, never read") << "pipe.vol";
    }

    void unreadableFileIsReported()
    {
        QFETCH(QString, name);
        // Each row runs this function afresh; mkpath also succeeds when the folder exists, and the
        // pipe is made only when it is not already there.
        QDir(dir.path()).mkpath("folder.vol");
        if (!QFileInfo::exists(dir.filePath("pipe.vol")))
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.vol")).constData(), 0600), 0);
        app->start();
        app->openFile(dir.filePath(name));
        QCOMPARE(prompts.messages, QStringList{"Could not read the file " + dir.filePath(name)});
        QCOMPARE(windows().size(), 1);
    }

    void droppedDocumentOpensAsOpenWould()
    {
        app->start();
        VolvelleWindow *first = windows().first();
        QMimeData data;
        // A drag carrying one local file URL is accepted on entry, and the drop opens that file
        // into the untouched window as Open would.
        data.setUrls({QUrl::fromLocalFile(savedWheel("dropped.vol"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(first, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(first, &drop);
        QCOMPARE(first->windowTitle(), QStringLiteral("dropped.vol[*]"));

        QMimeData text;
        text.setText("not a file");
        // Plain text with no URL is refused as soon as the drag enters.
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(first, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void quitAsksForEveryChangedWindowAndStopsAtCancel()
    {
        app->start();
        menu->choose(MenuCommand::FileNew);
        QCOMPARE(windows().size(), 2);
        for (VolvelleWindow *window : windows())
            window->document().setCell(0, 0, "typed");
        // Keeps the closes done by Quit from ending the test application.
        QApplication::setQuitOnLastWindowClosed(false);
        // The first changed window asked is closed unsaved; Cancel at the second stops the quit,
        // so two questions are asked and one window with its typing is left.
        prompts.yesNoAnswers = {"no", "Cancel"};
        menu->setFrontClientOverride(windows().first());
        menu->updateEnabledStates();
        menu->choose(MenuCommand::FileQuit);
        menu->setFrontClientOverride(nullptr);
        // Windows closed by Quit disappear from the count only once deferred deletes run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(prompts.questions.size(), 2);
        QCOMPARE(windows().size(), 1);
        QCOMPARE(windows().first()->document().cell(0, 0), QStringLiteral("typed"));
    }

    void openingAnOpenFileBringsItsWindowForward()
    {
        app->start();
        const QString path = savedWheel("once.vol");
        app->openFile(path);
        VolvelleWindow *showing = windows().first();
        showing->document().setCell(0, 0, "typed");
        // A symbolic link, a hard link in another folder and a path containing "/./" all name the
        // same file. A hard link shares no path text with the original, so comparing path strings
        // alone would not find it.
        QVERIFY(QFile::link(path, dir.filePath("link.vol")));
        QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("elsewhere/hard.vol")).constData()), 0);
        menu->choose(MenuCommand::FileNew);
        QCOMPARE(windows().size(), 2);
        // The same file under other names: no second copy, the typing stays.
        for (const QString &name : {path, dir.path() + "/./once.vol", dir.filePath("link.vol"),
                                    dir.filePath("elsewhere/hard.vol")}) {
            app->openFile(name);
            QCOMPARE(windows().size(), 2);
        }
        QCOMPARE(showing->document().cell(0, 0), QStringLiteral("typed"));
        QVERIFY(prompts.messages.isEmpty());
        // Another file still opens a window of its own.
        app->openFile(savedWheel("other.vol"));
        QCOMPARE(windows().size(), 3);
    }

    void saveAsksBeforeReplacingAFileChangedOnDisk()
    {
        app->start();
        const QString path = savedWheel("shared.vol");
        app->openFile(path);
        VolvelleWindow *window = windows().first();
        window->document().setCell(0, 0, "mine");

        // Someone else writes the file meanwhile.
        VolvelleDocument theirs;
        theirs.setCell(0, 0, "theirs");
        // The file is rewritten from outside the window; its bytes are kept to show that No and
        // Cancel leave it untouched.
        QCOMPARE(VolvelleFile::save(theirs.contents(), path).status, VolvelleFile::SaveStatus::Saved);
        const QByteArray theirBytes = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        // No and Cancel both refuse to replace the file: one question naming it, the document
        // still modified, the disk still holding the other bytes.
        for (const QString answer : {"No", "Cancel"}) {
            prompts.yesNoAnswers = {answer};
            prompts.questions.clear();
            window->run(MenuCommand::FileSave);
            QCOMPARE(prompts.questions.size(), 1);
            QVERIFY(prompts.questions.first().contains("shared.vol"));
            QVERIFY(window->document().modified());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), theirBytes);
        }

        // Yes replaces the file, and reading it back gives the window's cell.
        prompts.yesNoAnswers = {"Yes"};
        window->run(MenuCommand::FileSave);
        QVERIFY(!window->document().modified());
        QCOMPARE(VolvelleFile::open(path, VolvelleDocument().contents()).contents.rows[0][0], QStringLiteral("mine"));

        // Unchanged on disk since this window saved it: no question.
        prompts.questions.clear();
        window->document().setCell(0, 0, "again");
        window->run(MenuCommand::FileSave);
        QVERIFY(prompts.questions.isEmpty());
        QVERIFY(!window->document().modified());
    }

    void fileWithoutColumnsOpensAndEditsSafely()
    {
        const QString path = dir.filePath("bare.vol");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Version 1238, no columns, two rows, no backdrop, no page setup.
            file.write(QByteArray::fromHex("000004D6" "0000" "0002" "0000" "00" "0000" "0000"));
        }
        app->start();
        app->openFile(path);
        QVERIFY(prompts.messages.isEmpty());
        VolvelleWindow *window = windows().first();
        QCOMPARE(window->document().columns(), 0);
        QCOMPARE(window->document().rows(), 2);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The disc's outline and the pivot only, as the text layer draws them too.
        const QImage front = window->CreateFrontPage(200, true);
        QCOMPARE(front, window->CreateTextPage(200, 1.0f));
        int nearPivot = 0;
        int between = 0;
        for (int y = 0; y < front.height(); ++y)
            for (int x = 0; x < front.width(); ++x) {
                const double distance = std::hypot(x - 100, y - 100);
                const bool marked = front.pixelColor(x, y) != QColor(Qt::white);
                nearPivot += marked && distance <= 4;
                between += marked && distance > 6 && distance < 95;
            }
        QVERIFY(nearPivot > 0);
        QCOMPARE(between, 0);

        // Clicks, menus and every command that acts on a column do nothing harmful.
        QTest::mouseClick(&window->canvas(), Qt::LeftButton, {}, window->canvas().rect().center());
        QCOMPARE(window->curbox(), -1);
        menu->setFrontClientOverride(window);
        menu->updateEnabledStates();
        // One scripted name, for the set-name command that finds no column to rename.
        prompts.textAnswers = {"Renamed"};
        for (MenuCommand command : {MenuCommand::ColumnsSetName, MenuCommand::ColumnsDelete, MenuCommand::EditZeroAngle,
                                    MenuCommand::ColumnsShowPicture, MenuCommand::RowsDelete, MenuCommand::RowsInsert,
                                    MenuCommand::EditCopy, MenuCommand::FilePreview})
            window->run(command);
        // Size and font commands also run with no column to act on.
        window->run(MenuCommand::OneSize);
        window->run(MenuCommand::OneFont);
        QTest::mouseClick(window->table().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        window->navigation().ViewData_CellKeyDown(0, 0, "\t");
        QCOMPARE(window->document().columns(), 0);
        QCOMPARE(window->document().rows(), 3);

        // A column added later works as in any document.
        prompts.textAnswers = {"Added"};
        // The scripted name becomes the first column's heading.
        window->run(MenuCommand::ColumnsInsert);
        menu->setFrontClientOverride(nullptr);
        QCOMPARE(window->document().columns(), 1);
        QCOMPARE(window->document().heading(0), QStringLiteral("Added"));
    }

    void commandLineFilesOpenAsOpenWould()
    {
        // Each command-line path opens as Open would; titles are sorted because the order of
        // top-level windows is not fixed.
        app->start({savedWheel("a.vol"), savedWheel("b.vol")});
        QStringList titles;
        for (VolvelleWindow *window : windows())
            titles << window->windowTitle();
        titles.sort();
        QCOMPARE(titles, QStringList({"a.vol[*]", "b.vol[*]"}));
    }
};

// A full QApplication is needed because the tests create, show and drag onto windows.
QTEST_MAIN(AppTest)
#include "test_app.moc"
