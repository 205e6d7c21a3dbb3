#include "ui/output/FitWarning.h"

#include "ui/prompts/Prompts.h"

bool GoOnDespiteMisfits(QWidget *parent, Prompts &prompts, int misfits, const QString &verb)
{
    if (misfits <= 0)
        return true;
    const QString count = misfits == 1 ? QStringLiteral("1 cell does not fit its window")
                                       : QStringLiteral("%1 cells do not fit their windows").arg(misfits);
    const QString question = count
                             + QStringLiteral(" at the wheel's diameter; the red marks in the table show which. "
                                              "Text that does not fit is cut off. %1 anyway?")
                                   .arg(verb);
    return prompts.askYesOrNo(parent, question).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}
