/*
 * Tests the start-up offer to recover documents left unsaved by a run that did not end normally.
 * leaveCopies writes two copies into the default recovery folder, one holding later changes to a
 * saved wheel and one for an untitled document. answerWith scripts the offer so that a zero-delay
 * timer clicks the chosen button while the dialog runs modally. initTestCase points the data
 * folder and settings at temporary folders, saves the wheel file and builds both changed contents.
 * init empties the recovery folder and builds a fresh Menu and App, so each test sees only the
 * copies it leaves itself.
 */
#include "core/document/VolvelleFile.h"
#include "core/recovery/RecoveryKeeper.h"
#include "core/recovery/RecoveryStore.h"
#include "ui/app/App.h"
#include "ui/app/Menu.h"
#include "ui/app/RecoveryOffer.h"
#include "ui/editor/VolvelleWindow.h"
#include "support/RecoveryCopies.h"
#include "support/ScriptedPrompts.h"
#include "support/ShownWindows.h"
#include "support/WindowCleanup.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

// Registers the answer type, so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(RecoveryOfferDialog::Answer)

namespace {

QList<VolvelleWindow *> windows()
{
    // The open editor windows, as ShownWindows reports them.
    return ShownWindows<VolvelleWindow>();
}

// Returns the first window whose title matches exactly, or nullptr if none does. Titles keep the
// "[*]" modified placeholder in windowTitle().
VolvelleWindow *windowTitled(const QString &title)
{
    for (VolvelleWindow *window : windows())
        if (window->windowTitle() == title)
            return window;
    return nullptr;
}

} // namespace

// The start after a run that did not end normally: the documents it left
// unsaved are offered back, and each answer of the offer does what it says.
class RecoveryOfferTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Becomes XDG_DATA_HOME, so recovery copies are written under it.
    QTemporaryDir dataDir;
    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<App> app;
    // The saved wheel file, written in initTestCase.
    QString wheelPath;
    // The wheel's contents after "Tuesday" and a second column were added. These differ from the
    // saved file, which holds "Monday" in one column.
    DocumentContents wheelChanged;
    DocumentContents untitledChanged;

    // What a killed program leaves: a copy of each changed document and no
    // program holding them.
    void leaveCopies()
    {
        // Two copies are written with no keeper running. The one with an empty file path stands
        // for the untitled document.
        RecoveryStore killed(RecoveryStore::defaultFolder());
        killed.write(killed.newCopyPath(), RecoveryCopy{wheelPath, wheelChanged});
        killed.write(killed.newCopyPath(), RecoveryCopy{QString(), untitledChanged});
    }

    // The offer as a person answers it: shown modally, one real button pressed.
    void answerWith(RecoveryOfferDialog::Answer answer, QStringList *shown = nullptr)
    {
        // Any dialog other than the offer is rejected. When shown is given, the offer's button
        // texts are collected before it runs.
        prompts.onDialog = [answer, shown](QDialog &dialog) {
            auto *offer = qobject_cast<RecoveryOfferDialog *>(&dialog);
            if (!offer)
                return int(QDialog::Rejected);
            if (shown)
                for (QPushButton *button : offer->findChildren<QPushButton *>())
                    *shown << button->text();
            // The zero-delay timer fires inside exec's event loop, after the dialog is up, and
            // clicks the answer's button, which ends exec. Using offer as the context drops the
            // timer if the dialog is gone.
            QTimer::singleShot(0, offer, [offer, answer] { QTest::mouseClick(offer->button(answer), Qt::LeftButton); });
            return offer->exec();
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid() && dataDir.isValid());
        // Copies and settings go to folders of the test's own.
        qputenv("XDG_DATA_HOME", dataDir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
        QVERIFY(RecoveryStore::defaultFolder().startsWith(dataDir.path()));

        VolvelleDocument saved;
        saved.setCell(0, 0, QStringLiteral("Monday"));
        wheelPath = dir.filePath("wheel.vol");
        QCOMPARE(VolvelleFile::save(saved.contents(), wheelPath).status, VolvelleFile::SaveStatus::Saved);
        QFile file(wheelPath);
        // setFileTime works only on an open file, hence the ReadWrite open.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Backdates the saved wheel's modification time by 600 seconds.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        saved.setCell(0, 0, QStringLiteral("Tuesday"));
        saved.appendColumn(QStringLiteral("Sign"), Box::newBox());
        wheelChanged = saved.contents();
        VolvelleDocument untitled;
        untitled.setCell(0, 0, QStringLiteral("typed before the kill"));
        untitledChanged = untitled.contents();
    }

    void init()
    {
        // Removes copies left by earlier tests. A missing folder needs no handling here.
        QDir(RecoveryStore::defaultFolder()).removeRecursively();
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
        app = std::make_unique<App>(*menu, prompts);
    }

    void cleanup()
    {
        // Deletes the editor windows before the App and Menu that serve them.
        DeleteEveryEditorWindow();
        app.reset();
        menu.reset();
    }

    void nothingLeftNothingAsked()
    {
        bool asked = false;
        // Any dialog at all would flip the flag, so this proves no offer is shown when the folder
        // is empty.
        prompts.onDialog = [&asked](QDialog &) {
            asked = true;
            return int(QDialog::Rejected);
        };
        app->start();
        QVERIFY(!asked);
        QCOMPARE(windows().size(), 1);
    }

    void recoverOpensEachDocumentModifiedUnderItsName()
    {
        leaveCopies();
        QStringList buttons;
        answerWith(RecoveryOfferDialog::Recover, &buttons);
        app->start();
        // Sorted, so the check does not depend on the order findChildren returns the buttons in.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Discard", "Later", "Recover"}));
        // One window per copy: the wheel under its file name and the untitled document.
        QCOMPARE(windows().size(), 2);

        VolvelleWindow *wheel = windowTitled(QStringLiteral("wheel.vol[*]"));
        VolvelleWindow *untitled = windowTitled(QStringLiteral("Untitled Volvelle[*]"));
        QVERIFY(wheel && untitled);
        QCOMPARE(wheel->document().theFile(), wheelPath);
        QCOMPARE(wheel->document().cell(0, 0), QStringLiteral("Tuesday"));
        QCOMPARE(wheel->document().columns(), 2);
        QCOMPARE(untitled->document().cell(0, 0), QStringLiteral("typed before the kill"));
        for (VolvelleWindow *window : {wheel, untitled}) {
            QVERIFY(window->document().modified());
            QVERIFY(window->isWindowModified());
            // Recovered contents arrive unmodified-looking in history terms: modified, but with
            // nothing to undo.
            QVERIFY(!window->history().canUndo());
        }
        // A change and its undo do not pass for the saved file.
        wheel->history().push(std::make_unique<SetCellCommand>(wheel->document(), 0, 0, QStringLiteral("x")));
        // After a change and its undo, the document must still read as modified, because the
        // recovered contents never matched the file on disk.
        wheel->history().undo();
        QVERIFY(wheel->document().modified());

        // The copies are this run's now: no other start offers them.
        QVERIFY(RecoveryStore(RecoveryStore::defaultFolder()).leftOvers().empty());
        QCOMPARE(RecoveryCopiesIn(RecoveryStore::defaultFolder()).size(), 2);

        // Saved, or closed without saving: each copy goes.
        prompts.yesNoAnswers = {QStringLiteral("no")};
        QVERIFY(untitled->close());
        menu->setFrontClientOverride(wheel);
        menu->updateEnabledStates();
        menu->choose(MenuCommand::FileSave);
        QVERIFY(!wheel->document().modified());
        // Waits on the app's recovery before listing the folder, so the removals after save and
        // close are counted.
        app->recovery().waitForIdle();
        QCOMPARE(RecoveryCopiesIn(RecoveryStore::defaultFolder()), QStringList());
        std::optional<DocumentContents> onDisk;
        QFile file(wheelPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        onDisk = VolvelleFile::readFrom(file, DocumentContents());
        // The save wrote the recovered "Tuesday", not the file's old "Monday".
        QVERIFY(onDisk && onDisk->rows[0][0] == QStringLiteral("Tuesday"));
        menu->setFrontClientOverride(nullptr);
    }

    void aFileOpenedAtStartTakesItsRecoveredChanges()
    {
        leaveCopies();
        answerWith(RecoveryOfferDialog::Recover);
        // The wheel is named at start and also has a copy. The result is still two windows, and
        // the wheel shows the recovered contents.
        app->start({wheelPath});
        QCOMPARE(windows().size(), 2);
        VolvelleWindow *wheel = windowTitled(QStringLiteral("wheel.vol[*]"));
        QVERIFY(wheel);
        QCOMPARE(wheel->document().cell(0, 0), QStringLiteral("Tuesday"));
        QVERIFY(wheel->document().modified());
        QVERIFY(windowTitled(QStringLiteral("Untitled Volvelle[*]")));
    }

    void discardAndLaterOpenNothing_data()
    {
        QTest::addColumn<RecoveryOfferDialog::Answer>("answer");
        QTest::addColumn<int>("copiesLeft");
        QTest::newRow("Discard") << RecoveryOfferDialog::Discard << 0;
        // Discard removes both copies; Later keeps both for a later start.
        QTest::newRow("Later") << RecoveryOfferDialog::Later << 2;
    }

    void discardAndLaterOpenNothing()
    {
        QFETCH(RecoveryOfferDialog::Answer, answer);
        QFETCH(int, copiesLeft);
        leaveCopies();
        answerWith(answer);
        app->start();
        QCOMPARE(windows().size(), 1);
        // Either answer leaves only the single empty window that start opens.
        QVERIFY(windows().first()->IsEmpty());
        app->recovery().waitForIdle();
        QCOMPARE(RecoveryCopiesIn(RecoveryStore::defaultFolder()).size(), copiesLeft);
        // What is left is offered again at the next start.
        QCOMPARE(RecoveryStore(RecoveryStore::defaultFolder()).leftOvers().size(), size_t(copiesLeft));
    }

    void changesMadeInAWindowGetACopy()
    {
        app->start();
        VolvelleWindow *window = windows().first();
        auto *keeper = window->findChild<RecoveryKeeper *>();
        QVERIFY(keeper);
        // Sets the keeper's delays low enough for the QTRY_VERIFY below to see a copy within its
        // polling time.
        keeper->setDelays(20, 1000);
        window->history().push(std::make_unique<SetCellCommand>(window->document(), 0, 0, QStringLiteral("kept")));
        // QTRY_VERIFY polls until the keeper reports a copy path or its timeout passes.
        QTRY_VERIFY(!keeper->copyPath().isEmpty());
        app->recovery().waitForIdle();
        QVERIFY(QFile::exists(keeper->copyPath()));
        // The copy must land under the test's own data folder.
        QVERIFY(keeper->copyPath().startsWith(dataDir.path()));
    }
};

// Creates the application object and runs each private slot in order.
QTEST_MAIN(RecoveryOfferTest)
#include "test_recoveryoffer.moc"
