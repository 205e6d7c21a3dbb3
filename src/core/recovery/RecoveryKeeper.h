#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class DocumentHistory;
class RecoveryStore;
class VolvelleDocument;

// Keeps a recovery copy of one document while it has unsaved changes. A
// snapshot is taken a short while after changes stop, and at least once in
// the longest wait while they go on, and the store writes it on its worker.
// The copy goes when the document is saved or undone to its saved state,
// and when it is closed without saving (discard).
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultQuietMs = 2000;
    static constexpr int defaultLongestMs = 60000;

    RecoveryKeeper(RecoveryStore &store, VolvelleDocument &document, DocumentHistory &history,
                   QObject *parent = nullptr);

    void setDelays(int quietMs, int longestMs);

    // Takes over a copy left by an earlier run as this document's own copy.
    void adopt(const QString &leftOverCopy);
    // The document was closed without saving: its copy goes, and no more come.
    void discard();
    // Snapshots the document and hands it to the store: what the timers do.
    void writeNow();

    // "" while the document has no copy.
    QString copyPath() const { return copyPath_; }

private:
    void changed();
    void removeCopy();

    QPointer<RecoveryStore> store_;
    VolvelleDocument &document_;
    QTimer quiet_;
    QTimer longest_;
    QString copyPath_;
    bool discarded_ = false;
};
