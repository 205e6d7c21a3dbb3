#pragma once

#include <QString>

class QWidget;

// The two modal questions, each shown once and dropped.
namespace Utilities {

// "yes", "no" or "Cancel".
QString AskYesOrNo(QWidget *parent, const QString &question);
// The typed text exactly as typed; empty for Cancel.
QString AskFor(QWidget *parent, const QString &question);

} // namespace Utilities
