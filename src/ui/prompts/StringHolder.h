#pragma once

#include <QString>

// A one-string answer box: the caller creates and keeps it, a modal dialog
// writes its answer into it before closing.
struct StringHolder
{
    QString theString;
};
