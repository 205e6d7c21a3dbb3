#pragma once

#include "ui/prompts/Prompts.h"

// The prompts a person answers: Qt's message box, file and print dialogs and
// our own question dialogs. The file dialogs are Qt's own rather than the
// desktop's, so they look and behave the same everywhere, Xvfb included.
class DesktopPrompts : public Prompts
{
public:
    void showMessage(QWidget *parent, const QString &text) override;
    QString askYesOrNo(QWidget *parent, const QString &question) override;
    QString askFor(QWidget *parent, const QString &question) override;

    QString chooseOpenFile(QWidget *parent, const QStringList &typeNames) override;
    // Appends the type's first extension when the chosen name has none of the
    // type's extensions, and asks before that completed name replaces a file.
    QString chooseSaveFile(QWidget *parent, const QString &typeName, const QString &defaultName) override;
    QString chooseSaveFileIn(QWidget *parent, const QString &folder, const QString &typeName,
                             const QString &defaultName) override;

    bool runPrintDialog(QWidget *parent, QPrinter &printer) override;
    bool runPageSetupDialog(QWidget *parent, QPrinter &printer) override;

    int execDialog(QDialog &dialog) override;
};
