#pragma once

#include <QString>

class Prompts;
class QWidget;

// Before an output is written: when `misfits` cells do not fit their windows,
// says how many and asks whether to go on (`verb` is the output's command,
// "Export" or "Print"). True when every cell fits or the user goes on.
bool GoOnDespiteMisfits(QWidget *parent, Prompts &prompts, int misfits, const QString &verb);
