#pragma once

#include "core/document/VolvelleDocument.h"

#include <QImage>
#include <QString>
#include <optional>

class QIODevice;
class VolvelleDocument;

// The saved volvelle file (".vol"): a big-endian binary layout with four
// versions. Texts are written as UTF-8 and read as UTF-8, or as Latin-1 when
// the bytes are not valid UTF-8.
namespace VolvelleFile {

constexpr qint32 oldestVersion = 1235;
constexpr qint32 currentVersion = 1238;

// Field capacities of the layout.
constexpr int maxShortStringBytes = 255;   // headings, font names, the backdrop path
constexpr int maxCountedTextBytes = 32767; // cells, the page setup
constexpr int maxTableCount = 32767;       // rows, columns

// Writes the contents in the current version. When a text or a count does not
// fit its field, nothing is written, false is returned and *whatDoesNotFit
// (when given) says what is too long. Also returns false, with
// *whatDoesNotFit left empty, when the device does not take every byte.
bool writeTo(const DocumentContents &contents, QIODevice &out, QString *whatDoesNotFit);

// Reads a file of any version from oldestVersion to currentVersion. Fields a
// version does not store keep the values they have in `current`; columns the
// file adds start with an empty heading and an all-zero box. Any file that is
// not a complete, well-formed volvelle gives std::nullopt.
std::optional<DocumentContents> readFrom(QIODevice &in, const DocumentContents &current);

// Opens the backdrop named in a file: the stored path when its folder still
// exists; otherwise the stored path's last component (after the last ':' or
// '/') in the document's folder; when that picture does not open either, the
// same bare name in the current folder. A null image when nothing opens.
QImage loadBackdrop(const QString &storedPath, const QString &documentFilePath);

enum class SaveStatus { Saved, TooLong, WriteFailed };
struct SaveResult
{
    SaveStatus status;
    QString message; // for the user; empty when saved
};

// Writes through a temporary file that replaces `path` only once complete, so
// a failed save leaves any previous file as it was.
SaveResult save(const DocumentContents &contents, const QString &path);

// NoMemory: the file holds more than this process can allocate.
enum class OpenStatus { Opened, CannotRead, Invalid, NoMemory };
struct OpenResult
{
    OpenStatus status;
    QString message;          // for the user; empty when opened
    DocumentContents contents; // `current` unchanged unless opened
    QImage backimage;         // the backdrop, when one was found
};

// Reads the file at `path` on top of `current` and loads its backdrop.
OpenResult open(const QString &path, const DocumentContents &current);

// Opens the file into a document that no window shows (the command line's):
// bound to the file's absolute path. False, with the reason in *message (which
// names the file) and the document unchanged, when it cannot be read.
bool openInto(VolvelleDocument &document, const QString &path, QString *message);

} // namespace VolvelleFile
