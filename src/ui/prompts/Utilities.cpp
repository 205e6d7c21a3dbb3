/*
 * Runs each question dialog once, on the stack. The StringHolder lives in the same frame, so it
 * outlives exec(), and its text is returned after the dialog closes.
 */
#include "ui/prompts/Utilities.h"

#include "ui/prompts/AskForString.h"
#include "ui/prompts/AskYesOrNoWindow.h"
#include "ui/prompts/StringHolder.h"

#include <QLabel>

namespace Utilities {

QString AskYesOrNo(QWidget *parent, const QString &question)
{
    AskYesOrNoWindow dialog(parent);
    StringHolder holder;
    dialog.setQuestion(question);
    dialog.theAnswer = &holder;
    dialog.exec();
    return holder.theString;
}

QString AskFor(QWidget *parent, const QString &question)
{
    StringHolder holder;
    AskForString dialog(parent);
    dialog.holder = &holder;
    dialog.Query->setText(question);
    dialog.exec();
    return holder.theString;
}

} // namespace Utilities
