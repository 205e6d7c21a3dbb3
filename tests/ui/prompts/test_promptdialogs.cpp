/*
 * Drives the prompt dialogs through their real modal loops: each test queues a script with
 * whenModal, then makes the blocking call, and the script answers from inside that call's exec()
 * by clicking named buttons, pressing keys or filling the file dialog's name field. Checks cover
 * the answer string or path each prompt returns, the dialog class and texts shown, fixed sizes and
 * widget positions, how save dialogs complete extensions and ask before replacing a completed
 * name, and the result codes DesktopPrompts passes back.
 */
#include "ui/prompts/AskForString.h"
#include "ui/prompts/AskYesOrNoWindow.h"
#include "ui/prompts/DesktopPrompts.h"
#include "ui/prompts/Utilities.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

using DialogAction = std::function<void(QWidget *)>;

// Runs `act` on the modal dialog once one other than `previous` is in front,
// so a script can answer a dialog that opens while it waits in exec().
void whenModal(DialogAction act, QWidget *previous = nullptr)
{
    // A zero-delay timer runs on a later pass of the event loop, which is the exec() the caller is
    // about to enter; until a visible modal other than previous is in front it reschedules itself,
    // so the script waits pass by pass until the dialog shows.
    QTimer::singleShot(0, [act, previous]() {
        QWidget *dialog = QApplication::activeModalWidget();
        // previous lets a nested script skip the dialog still in front while waiting for the one
        // its action opens, such as the replace question over a file dialog.
        if (!dialog || dialog == previous || !dialog->isVisible())
            whenModal(act, previous);
        else
            act(dialog);
    });
}

QWidget *keyTarget(QWidget *dialog)
{
    // Keys go to the focused child when there is one, as a real keypress would, so typed text
    // lands in the dialog's edit field.
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

void click(QWidget *dialog, const char *buttonName)
{
    // Buttons are found by object name, so script names such as "OKButton" must match the dialogs'
    // widget names.
    QPushButton *button = dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName));
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        dialog->close(); // keeps a broken script from hanging the run; the answer check fails
}

// Fills the save or open dialog's file name field and presses Return there.
// The text is set rather than typed: typing a path pops up the completer,
// which would take the Return.
void enterFileName(QWidget *dialog, const QString &name)
{
    // The name field is found by its object name; if it is absent the dialog is closed so the test
    // fails on its answer instead of waiting.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        dialog->close();
        return;
    }
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void pressMessageBoxButton(QWidget *dialog, QMessageBox::StandardButton which)
{
    // qobject_cast gives null for anything but a QMessageBox, and button() gives null when the box
    // lacks that standard button; either way the dialog is closed.
    auto *box = qobject_cast<QMessageBox *>(dialog);
    if (box && box->button(which))
        QTest::mouseClick(box->button(which), Qt::LeftButton);
    else
        dialog->close();
}

} // namespace

class TestPromptDialogs : public QObject
{
    Q_OBJECT

private slots:
    void askForAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("finish"); // a button's name or a key
        QTest::addColumn<QString>("expected");

        // Cancel, Escape and closing the window must all give an empty string, while OK and Return
        // give the typed text with its blanks kept, so OK on an empty field also gives an empty
        // string.
        QTest::newRow("Cancel") << "Price" << "CancelButton" << "";
        QTest::newRow("OK with empty field") << "" << "OKButton" << "";
        QTest::newRow("OK keeps blanks") << "  Price " << "OKButton" << "  Price ";
        QTest::newRow("Return is OK") << "  Price " << "Return" << "  Price ";
        QTest::newRow("Escape is Cancel") << "Price" << "Escape" << "";
        QTest::newRow("window close is Cancel") << "Price" << "close" << "";
    }

    void askForAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, finish);
        QFETCH(QString, expected);

        QString title, query, dialogClass;
        whenModal([&](QWidget *dialog) {
            // Title, class and label are read inside the script because the dialog is gone by the
            // time AskFor returns.
            title = dialog->windowTitle();
            dialogClass = QString::fromLatin1(dialog->metaObject()->className());
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("Query")))
                query = label->text();
            QTest::keyClicks(keyTarget(dialog), typed);
            if (finish == QLatin1String("Return"))
                QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
            else if (finish == QLatin1String("Escape"))
                QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
            else if (finish == QLatin1String("close"))
                dialog->close();
            else
                click(dialog, qPrintable(finish));
        });

        // AskFor blocks in the dialog's exec() and the queued script runs inside it; the window
        // must be titled "Untitled" although no title is passed.
        const QString answer = Utilities::AskFor(nullptr, QStringLiteral("Name of the new column?"));
        QCOMPARE(dialogClass, QStringLiteral("AskForString"));
        QCOMPARE(answer, expected);
        QCOMPARE(title, QStringLiteral("Untitled"));
        QCOMPARE(query, QStringLiteral("Name of the new column?"));
        // No modal dialog may be left in front after any of the six ways of finishing.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void askForLooksAsDesigned()
    {
        AskForString dialog;
        // Equal minimum and maximum sizes keep the designed 332x110 window from being resized, and
        // it has no close button.
        QCOMPARE(dialog.size(), QSize(332, 110));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog.OKButton->isDefault());
        QVERIFY(!dialog.CancelButton->isDefault());
        QCOMPARE(dialog.Query->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(dialog.Answer->geometry(), QRect(8, 46, 316, 22));
        QCOMPARE(dialog.OKButton->geometry(), QRect(255, 80, 69, 20));
        QCOMPARE(dialog.font().pointSize(), 12);
    }

    void askYesOrNoAnswers_data()
    {
        QTest::addColumn<QString>("action"); // a button's name, a key, or "close"
        QTest::addColumn<QString>("expected");

        // The answers differ in case: "yes", "no" and "Cancel"; both cases of Y and N must work.
        QTest::newRow("Yes button") << "YesButton" << "yes";
        QTest::newRow("No button") << "NoButton" << "no";
        QTest::newRow("Cancel button") << "CancelButton" << "Cancel";
        QTest::newRow("key Y") << "Y" << "yes";
        QTest::newRow("key y") << "y" << "yes";
        QTest::newRow("key N") << "N" << "no";
        QTest::newRow("key n") << "n" << "no";
        QTest::newRow("Escape") << "Escape" << "Cancel";
        // Callers read anything but "yes" and "cancel" as "no": a close that
        // left the answer empty would throw away unsaved work.
        QTest::newRow("window close") << "close" << "Cancel";
    }

    void askYesOrNoAnswers()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);

        QString title, question, dialogClass;
        whenModal([&](QWidget *dialog) {
            title = dialog->windowTitle();
            dialogClass = QString::fromLatin1(dialog->metaObject()->className());
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("theQuestion")))
                question = label->text();
            // Only the key rows have one character, so the length separates them from button
            // names, "Escape" and "close".
            if (action.size() == 1)
                QTest::keyClick(keyTarget(dialog), action.at(0).toLatin1());
            else if (action == QLatin1String("Escape"))
                QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                dialog->close();
            else
                click(dialog, qPrintable(action));
        });

        const QString answer = Utilities::AskYesOrNo(nullptr, QStringLiteral("Save changes to <Untitled>?"));
        QCOMPARE(dialogClass, QStringLiteral("AskYesOrNoWindow"));
        QCOMPARE(answer, expected);
        QCOMPARE(title, QStringLiteral("Answer Yes or No"));
        QCOMPARE(question, QStringLiteral("Save changes to <Untitled>?"));
    }

    void askYesOrNoIgnoresReturnAndOtherKeys()
    {
        bool openAfterKeys = false;
        // defaultButtons starts at -1 so the count check fails if the script never ran.
        int defaultButtons = -1;
        whenModal([&](QWidget *dialog) {
            defaultButtons = 0;
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                defaultButtons += button->isDefault() ? 1 : 0;
            // None of Return, keypad Enter, 'x' or Ctrl+N may close the dialog, and with no
            // default button Return has nothing to press; the plain 'n' after the visibility check
            // then ends it with "no".
            QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(dialog, 'x');
            QTest::keyClick(dialog, Qt::Key_N, Qt::ControlModifier);
            openAfterKeys = dialog->isVisible();
            QTest::keyClick(keyTarget(dialog), 'n');
        });

        QCOMPARE(Utilities::AskYesOrNo(nullptr, QStringLiteral("Add columns?")), QStringLiteral("no"));
        QVERIFY(openAfterKeys);
        QCOMPARE(defaultButtons, 0);
    }

    void askYesOrNoLooksAsDesigned()
    {
        AskYesOrNoWindow dialog;
        QCOMPARE(dialog.size(), QSize(302, 107));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog.theQuestion->wordWrap());
        // The three buttons sit on one row, Cancel left, No middle and Yes right, each 69x20.
        QCOMPARE(dialog.CancelButton->geometry(), QRect(20, 69, 69, 20));
        QCOMPARE(dialog.NoButton->geometry(), QRect(116, 69, 69, 20));
        QCOMPARE(dialog.YesButton->geometry(), QRect(211, 69, 69, 20));
    }

    void longQuestionIsNeverCutOff()
    {
        AskYesOrNoWindow dialog;
        dialog.setQuestion(QStringLiteral("Short?"));
        QCOMPARE(dialog.size(), QSize(302, 107));
        // The run of 60 W's makes the question too long for one line, so setQuestion must make the
        // label tall enough for its wrapped text and keep the buttons below it and inside the
        // window.
        const QString longQuestion = QStringLiteral("The window ") + QString(60, QLatin1Char('W'))
                                     + QStringLiteral(" has been modified, do you want to save your changes?");
        dialog.setQuestion(longQuestion);
        QVERIFY(dialog.theQuestion->height() >= dialog.theQuestion->heightForWidth(dialog.theQuestion->width()));
        QVERIFY(dialog.YesButton->y() >= dialog.theQuestion->geometry().bottom());
        QVERIFY(dialog.YesButton->geometry().bottom() < dialog.height());
    }

    void showMessageIsPlainWithOneOk()
    {
        QString text;
        int buttons = -1;
        whenModal([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (box) {
                text = box->text();
                buttons = box->buttons().size();
            }
            pressMessageBoxButton(dialog, QMessageBox::Ok);
        });
        DesktopPrompts prompts;
        // The text holds "<b>" and a path, and must reach the box exactly as given; pressing Ok
        // ends the message's exec().
        prompts.showMessage(nullptr, QStringLiteral("Could not read the file /tmp/a <b>.vol"));
        QCOMPARE(text, QStringLiteral("Could not read the file /tmp/a <b>.vol"));
        QCOMPARE(buttons, 1);
    }

    void desktopPromptsAskThroughOurDialogs()
    {
        DesktopPrompts prompts;
        // A plain 'Y' key answers the yes-or-no question, and typed text plus Return answers
        // askFor, the same keys AskYesOrNoWindow and AskForString accept on their own.
        whenModal([](QWidget *dialog) { QTest::keyClick(keyTarget(dialog), 'Y'); });
        QCOMPARE(prompts.askYesOrNo(nullptr, QStringLiteral("Sure?")), QStringLiteral("yes"));

        whenModal([](QWidget *dialog) {
            QTest::keyClicks(keyTarget(dialog), QStringLiteral("Second"));
            QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
        });
        QCOMPARE(prompts.askFor(nullptr, QStringLiteral("Name?")), QStringLiteral("Second"));
    }

    void saveFileCompletesExtension_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedName");

        // For "volvelle", .vol is added unless the name already ends in it in either case, so
        // "Wheel.v2" still gets .vol; for "image/jpeg" a .jpg name is kept and a bare name gets
        // "jfif".
        QTest::newRow("volvelle gets .vol") << "volvelle" << "Saved Volvelle" << "Saved Volvelle.vol";
        QTest::newRow("dot in name is not an extension") << "volvelle" << "Wheel.v2" << "Wheel.v2.vol";
        QTest::newRow(".vol kept") << "volvelle" << "Wheel.vol" << "Wheel.vol";
        QTest::newRow(".VOL kept") << "volvelle" << "Wheel.VOL" << "Wheel.VOL";
        QTest::newRow("any jpeg extension kept") << "image/jpeg" << "layer.jpg" << "layer.jpg";
        QTest::newRow("jpeg gets first extension") << "image/jpeg" << "layer" << "layer.jfif";
    }

    void saveFileCompletesExtension()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, typed);
        QFETCH(QString, expectedName);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString offeredName;
        // The name field must first show the last part of the suggested path, "Untitled", before
        // the typed name replaces it.
        whenModal([&](QWidget *dialog) {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                offeredName = edit->text();
            enterFileName(dialog, typed);
        });
        DesktopPrompts prompts;
        const QString path = prompts.chooseSaveFile(nullptr, typeName, dir.filePath(QStringLiteral("Untitled")));
        QCOMPARE(offeredName, QStringLiteral("Untitled"));
        QCOMPARE(path, QDir(dir.path()).absoluteFilePath(expectedName));
    }

    // Several types: a name typed with any of their extensions is kept as
    // typed; one without gets the first type's extension.
    void saveFileInAFolderTakesAnyOfSeveralTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("typed PDF stays PDF") << "wheel.pdf" << "wheel.pdf";
        QTest::newRow("typed PNG stays PNG") << "wheel.PNG" << "wheel.PNG";
        QTest::newRow("no extension gets the first") << "wheel" << "wheel.svg";
    }

    void saveFileInAFolderTakesAnyOfSeveralTypes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expectedName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString shownFolder;
        QStringList filters;
        whenModal([&](QWidget *dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                shownFolder = files->directory().absolutePath();
                filters = files->nameFilters();
            }
            enterFileName(dialog, typed);
        });
        DesktopPrompts prompts;
        // The types come as one semicolon-separated string; each becomes its own filter in the
        // given order, and the dialog opens on the folder passed first.
        const QString path = prompts.chooseSaveFileIn(nullptr, dir.path(), QStringLiteral("image/svg+xml;application/pdf;image/png"),
                                                      QStringLiteral("Volvelle.svg"));
        QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
        QCOMPARE(filters, (QStringList{QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("PDF document (*.pdf)"),
                                       QStringLiteral("PNG picture (*.png)")}));
        QCOMPARE(path, QDir(dir.path()).absoluteFilePath(expectedName));
    }

    // The dialog only confirmed the name as typed; the completed name needs its own yes.
    void saveFileAsksBeforeReplacingCompletedName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString existing = dir.filePath(QStringLiteral("Saved Volvelle.vol"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DesktopPrompts prompts;

        // No: back in the file dialog, which is then cancelled.
        bool backInFileDialog = false;
        // The file dialog's script queues the question script with fileDialog as previous, since
        // the file dialog stays in front until the question opens; fileDialog is copied into that
        // lambda because the outer script returns before it runs.
        whenModal([&](QWidget *fileDialog) {
            enterFileName(fileDialog, QStringLiteral("Saved Volvelle"));
            whenModal([&, fileDialog](QWidget *question) {
                pressMessageBoxButton(question, QMessageBox::No);
                // After No the file dialog must be the one in front again, and Escape there
                // cancels the whole choice.
                whenModal([&](QWidget *again) {
                    backInFileDialog = qobject_cast<QFileDialog *>(again) != nullptr;
                    QTest::keyClick(keyTarget(again), Qt::Key_Escape);
                });
            }, fileDialog);
        });
        // Refusing to replace gives an empty string, not the completed name.
        QCOMPARE(prompts.chooseSaveFile(nullptr, QStringLiteral("volvelle"), dir.filePath(QStringLiteral("Untitled"))),
                 QString());
        QVERIFY(backInFileDialog);

        // Yes: the completed name is the answer.
        QString questionText;
        whenModal([&](QWidget *fileDialog) {
            enterFileName(fileDialog, QStringLiteral("Saved Volvelle"));
            whenModal([&](QWidget *question) {
                if (auto *box = qobject_cast<QMessageBox *>(question))
                    questionText = box->text();
                pressMessageBoxButton(question, QMessageBox::Yes);
            }, fileDialog);
        });
        // Yes returns the completed name as an absolute path, and the question must name the file
        // with its .vol added.
        QCOMPARE(prompts.chooseSaveFile(nullptr, QStringLiteral("volvelle"), dir.filePath(QStringLiteral("Untitled"))),
                 QFileInfo(existing).absoluteFilePath());
        QVERIFY(questionText.contains(QStringLiteral("Saved Volvelle.vol")));
    }

    void openFileOffersTheTypesAndReturnsAbsolutePath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("table.txt"));
        {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DesktopPrompts prompts;

        QStringList filters;
        whenModal([&](QWidget *dialog) {
            if (auto *fileDialog = qobject_cast<QFileDialog *>(dialog))
                filters = fileDialog->nameFilters();
            // The full path is entered, so the dialog's starting folder does not matter.
            enterFileName(dialog, data);
        });
        QCOMPARE(prompts.chooseOpenFile(nullptr, {QStringLiteral("text/plain")}), QFileInfo(data).absoluteFilePath());
        // Only the asked type's filter is offered, with no volvelle filter added.
        QCOMPARE(filters.size(), 1);
        QVERIFY(filters.first().contains(QStringLiteral("*.txt")));
        QVERIFY(!filters.first().contains(QStringLiteral("*.vol")));

        // Escape cancels the open dialog, which gives an empty string.
        whenModal([](QWidget *dialog) { QTest::keyClick(keyTarget(dialog), Qt::Key_Escape); });
        QCOMPARE(prompts.chooseOpenFile(nullptr, {QStringLiteral("volvelle")}), QString());
    }

    void printDialogsReportTheAnswer()
    {
        DesktopPrompts prompts;
        QPrinter printer;
        QString pageSetupClass;
        whenModal([&](QWidget *dialog) {
            // The class name is recorded to show a page setup dialog opened, then Escape rejects
            // it so runPageSetupDialog reports false; Return accepts and reports true.
            pageSetupClass = QString::fromLatin1(dialog->metaObject()->className());
            QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
        });
        QVERIFY(!prompts.runPageSetupDialog(nullptr, printer));
        QVERIFY(pageSetupClass.contains(QStringLiteral("PageSetup")));

        whenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QVERIFY(prompts.runPageSetupDialog(nullptr, printer));

        whenModal([](QWidget *dialog) { QTest::keyClick(keyTarget(dialog), Qt::Key_Escape); });
        QVERIFY(!prompts.runPrintDialog(nullptr, printer));
    }

    void execDialogReturnsTheResultCode()
    {
        DesktopPrompts prompts;
        QDialog dialog;
        // The timer runs inside exec()'s own loop, and done(7) ends it with 7, which execDialog
        // must return unchanged rather than as plain accepted or rejected.
        QTimer::singleShot(0, &dialog, [&dialog]() { dialog.done(7); });
        QCOMPARE(prompts.execDialog(dialog), 7);
    }
};

QTEST_MAIN(TestPromptDialogs)
#include "test_promptdialogs.moc"
