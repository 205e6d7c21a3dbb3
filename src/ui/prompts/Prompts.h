#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

// The seam between the program and everything that waits for a person:
// message boxes, questions, file choosers, print dialogs and modal dialogs of
// our own. The application hands the desktop implementation to each window;
// tests hand in a scripted one that answers without a person.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A plain message box with one sentence.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;
    // "yes", "no" or "Cancel".
    virtual QString askYesOrNo(QWidget *parent, const QString &question) = 0;
    // The typed text; empty for Cancel.
    virtual QString askFor(QWidget *parent, const QString &question) = 0;

    // File choosers take registered file type names ("volvelle", "text/plain",
    // "image/jpeg", ...). They return an absolute path, or "" when cancelled.
    virtual QString chooseOpenFile(QWidget *parent, const QStringList &typeNames) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const QString &typeName, const QString &defaultName) = 0;
    // The same, opening in `folder`. `typeName` may join several names with
    // ";": the first is offered first, and a name ending in any of their
    // extensions is taken as typed. Prompts that know no folders ignore it.
    virtual QString chooseSaveFileIn(QWidget *parent, const QString &folder, const QString &typeName,
                                     const QString &defaultName)
    {
        (void)folder;
        return chooseSaveFile(parent, typeName, defaultName);
    }

    // Platform print dialogs over the given printer; true when confirmed.
    virtual bool runPrintDialog(QWidget *parent, QPrinter &printer) = 0;
    virtual bool runPageSetupDialog(QWidget *parent, QPrinter &printer) = 0;

    // Shows one of our own dialogs modally and returns its result code.
    virtual int execDialog(QDialog &dialog) = 0;
};
