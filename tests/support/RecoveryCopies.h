#pragma once

#include <QDir>
#include <QStringList>

// The recovery copies lying in a folder, by file name.
inline QStringList RecoveryCopiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}
