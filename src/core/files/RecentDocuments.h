#pragma once

#include <QString>
#include <QStringList>

// The documents opened or saved last, newest first, at most ten, kept in the
// platform's settings so the next run offers them too.
class RecentDocuments
{
public:
    static constexpr int kMostKept = 10;

    // Reads the list the settings hold.
    RecentDocuments();

    const QStringList &paths() const { return paths_; }
    // Moves the path to the front (once only) and drops the eleventh.
    void add(const QString &path);
    void remove(const QString &path);

private:
    void store() const;

    QStringList paths_;
};
