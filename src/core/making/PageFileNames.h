#pragma once

#include <QString>
#include <QStringList>

// The files a picture of several pages is written to: "dir/s.png" with two
// pages gives "dir/s-1.png" and "dir/s-2.png".
QStringList PageFileNames(const QString &path, int pages);
