#include "ui/app/App.h"
#include "ui/app/Menu.h"
#include "core/document/VolvelleFile.h"
#include "ui/editor/VolvelleWindow.h"
#include "support/ScriptedPrompts.h"

#include <QMimeData>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>
#include <memory>

// The application's New and Open, and the reuse of an untouched window.
class AppTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<App> app;
    QTemporaryDir dir;
    QTemporaryDir settingsDir;

    static QList<VolvelleWindow *> windows()
    {
        QList<VolvelleWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<VolvelleWindow *>(w); window && window->isVisible())
                found.append(window);
        return found;
    }

    QString savedWheel(const QString &name)
    {
        VolvelleDocument source;
        source.setCell(0, 0, "Monday");
        source.appendColumn("Second", Box::newBox());
        const QString path = dir.filePath(name);
        const VolvelleFile::SaveResult saved = VolvelleFile::save(source.contents(), path);
        return saved.status == VolvelleFile::SaveStatus::Saved ? path : QString();
    }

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
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    void init()
    {
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
        app = std::make_unique<App>(*menu, prompts);
    }

    void cleanup()
    {
        for (VolvelleWindow *window : windows()) {
            window->document().setModified(false);
            delete window;
        }
        app.reset();
        menu.reset();
    }

    void startOpensOneWindowAndNewOpensMore()
    {
        app->start();
        QCOMPARE(windows().size(), 1);
        menu->setFrontClientOverride(windows().first());
        menu->updateEnabledStates();
        menu->choose("FileNew");
        menu->choose("FileNew");
        QCOMPARE(windows().size(), 3);
        for (VolvelleWindow *window : windows())
            QCOMPARE(window->windowTitle(), QStringLiteral("Untitled Volvelle[*]"));
        menu->setFrontClientOverride(nullptr);
    }

    void openReusesAnUntouchedWindow()
    {
        app->start();
        VolvelleWindow *first = windows().first();
        prompts.openFiles = {savedWheel("wheel.vol")};
        app->_FileOpen_Action();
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
        app->openFile(damagedFile());
        QCOMPARE(prompts.messages, QStringList{"Invalid saved Volvelle file"});
        QCOMPARE(windows().size(), 1); // the window made for the open is gone again
        QCOMPARE(first->document().cell(0, 0), QStringLiteral("typed"));

        first->document().setCell(0, 0, QString());
        first->document().setModified(false);
        app->openFile(damagedFile()); // into the reusable window
        QCOMPARE(windows().size(), 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled Volvelle[*]"));
        QVERIFY(first->document().theFile().isEmpty());
        QCOMPARE(first->document().heading(0), QStringLiteral("First"));
    }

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
        data.setUrls({QUrl::fromLocalFile(savedWheel("dropped.vol"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(first, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(first, &drop);
        QCOMPARE(first->windowTitle(), QStringLiteral("dropped.vol[*]"));

        QMimeData text;
        text.setText("not a file");
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(first, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void quitAsksForEveryChangedWindowAndStopsAtCancel()
    {
        app->start();
        menu->choose("FileNew");
        QCOMPARE(windows().size(), 2);
        for (VolvelleWindow *window : windows())
            window->document().setCell(0, 0, "typed");
        QApplication::setQuitOnLastWindowClosed(false);
        prompts.yesNoAnswers = {"no", "Cancel"};
        menu->setFrontClientOverride(windows().first());
        menu->updateEnabledStates();
        menu->choose("FileQuit");
        menu->setFrontClientOverride(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(prompts.questions.size(), 2);
        QCOMPARE(windows().size(), 1);
        QCOMPARE(windows().first()->document().cell(0, 0), QStringLiteral("typed"));
    }

    void commandLineFilesOpenAsOpenWould()
    {
        app->start({savedWheel("a.vol"), savedWheel("b.vol")});
        QStringList titles;
        for (VolvelleWindow *window : windows())
            titles << window->windowTitle();
        titles.sort();
        QCOMPARE(titles, QStringList({"a.vol[*]", "b.vol[*]"}));
    }
};

QTEST_MAIN(AppTest)
#include "test_app.moc"
