#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The registered file types: what the open and save dialogs are given by name
// ("volvelle", "text/plain", "image/jpeg", ...). Names compare ignoring case.
namespace FileTypes {

struct FileType
{
    QString entry;          // pVolvelle, pTextPlain, ...
    QString name;           // "volvelle"
    QString label;          // what a person reads: "Volvelle document", "SVG drawing"
    QStringList extensions; // with the dot, in table order: ".vol"
    QString macType;        // four-character codes, meaningful only where
    QString macCreator;     // the file system keeps them

    // "*.vol", one per extension.
    QStringList patterns() const;
    // "Volvelle document (*.vol)"
    QString nameFilter() const;
    // True when the file name ends with one of the extensions (any case).
    bool matches(const QString &fileName) const;
};

// All registered types, in registration order.
const std::vector<FileType> &all();

// The type of that name, or nullptr when none is registered.
const FileType *find(const QString &name);

// "image/gif;image/jpeg" -> {"image/gif", "image/jpeg"}; blanks and empty parts dropped.
QStringList splitNames(const QString &joinedNames);

// One name filter covering every known type in the list, labelled in words,
// e.g. "Volvelle document (*.vol)" or
// "GIF picture, JPEG picture (*.gif *.jfif *.jpe *.jpeg *.jpg)".
// Each list element may itself hold names joined by ";". Unknown names are
// skipped; empty when none is known.
QString nameFilter(const QStringList &typeNames);
QString nameFilter(const QString &joinedNames);

// Every picture type the program can open as a picture (backdrop, picture cells).
QStringList pictureTypeNames();

// The filters an open dialog offers: the combined one first, then, when
// there are several types, one per type.
QStringList nameFilters(const QStringList &typeNames);

} // namespace FileTypes
