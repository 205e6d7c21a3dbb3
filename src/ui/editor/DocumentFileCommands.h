#pragma once

#include "core/files/FileStamp.h"

#include <QObject>
#include <QStringList>

class DocumentHistory;
class Prompts;
class QMimeData;
class QWidget;
class VolvelleDocument;

// A window's document and its file: Save, Save As, the question before a
// close, and the documents dropped on the window. It remembers how the file
// looked when it was read or written, so a save asks before replacing a file
// someone else changed since.
class DocumentFileCommands : public QObject
{
    Q_OBJECT

public:
    DocumentFileCommands(QWidget &window, VolvelleDocument &document, DocumentHistory &history, Prompts &prompts);

    // Saves to the document's file, asking for one first when askForFile or
    // when there is none. True when written; else the window stays bound to
    // the file its title names.
    bool save(bool askForFile);
    // True when the document may be let go: unchanged, or the person said
    // No, or Yes and the save worked.
    bool mayClose();
    // The document now shows this file as it is on disk.
    void remember(const QString &path);

    // The name a window shows: the file's name, or "Untitled Volvelle".
    static QString documentName(const VolvelleDocument &document);
    // The .vol files among dropped data, in order.
    static QStringList droppedDocuments(const QMimeData *data);

signals:
    // The document was written to this file.
    void saved(const QString &path);

private:
    bool writeToTheFile();
    // Asks before a save replaces a file that someone else wrote since.
    bool mayReplaceOnDisk(const QString &path);

    QWidget &window_;
    VolvelleDocument &document_;
    DocumentHistory &history_;
    Prompts &prompts_;
    KnownFile knownFile_;
};
