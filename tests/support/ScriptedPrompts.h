#pragma once

#include "ui/prompts/Prompts.h"

#include <QDialog>
#include <QStringList>
#include <functional>

// Answers every question from a script instead of a person and records what
// was asked, so a test can check both the effect and the words shown.
class ScriptedPrompts : public Prompts
{
public:
    QStringList messages;
    QStringList questions;
    QStringList yesNoAnswers;   // taken in order; "Cancel" when none is left
    QStringList textAnswers;    // taken in order; "" when none is left
    QStringList openFiles;      // taken in order; "" (cancel) when none is left
    QStringList saveFiles;      // taken in order; "" (cancel) when none is left
    QStringList saveDefaults;   // default names the save dialogs offered
    QStringList saveFolders;    // folders the save dialogs opened in, where one was given
    std::function<int(QDialog &)> onDialog = [](QDialog &) { return int(QDialog::Rejected); };

    void showMessage(QWidget *, const QString &text) override { messages.append(text); }
    QString askYesOrNo(QWidget *, const QString &question) override
    {
        questions.append(question);
        return yesNoAnswers.isEmpty() ? QStringLiteral("Cancel") : yesNoAnswers.takeFirst();
    }
    QString askFor(QWidget *, const QString &question) override
    {
        questions.append(question);
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }
    QString chooseOpenFile(QWidget *, const QStringList &) override
    {
        return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
    }
    QString chooseSaveFile(QWidget *, const QString &, const QString &defaultName) override
    {
        saveDefaults.append(defaultName);
        return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    }
    QString chooseSaveFileIn(QWidget *parent, const QString &folder, const QString &typeName,
                             const QString &defaultName) override
    {
        saveFolders.append(folder);
        return chooseSaveFile(parent, typeName, defaultName);
    }
    bool runPrintDialog(QWidget *, QPrinter &) override { return false; }
    bool runPageSetupDialog(QWidget *, QPrinter &) override { return false; }
    int execDialog(QDialog &dialog) override { return onDialog(dialog); }
};
