#pragma once

#include "core/document/VolvelleDocument.h"

#include <QString>
#include <optional>

class QIODevice;

// What a recovery copy holds: a document's whole contents and the file it
// belongs to ("" for a document never saved).
struct RecoveryCopy
{
    QString documentPath;
    DocumentContents contents;
};

// The file of one recovery copy: a short header that names the document's
// file, then the document in the saved file's own layout.
namespace RecoveryCopyFile {

// False when the device does not take every byte or the document does not
// fit the saved layout.
bool writeTo(const RecoveryCopy &copy, QIODevice &out);

// Reads the header only: the document's file, or nullopt when the device
// holds no recovery copy.
std::optional<QString> readDocumentPath(QIODevice &in);

// Reads a whole copy; nullopt when it is not a complete, well-formed one.
std::optional<RecoveryCopy> readFrom(QIODevice &in);

} // namespace RecoveryCopyFile
