#pragma once

#include <QImage>
#include <QString>

// Where a picture-mode cell's name points, or why it points nowhere.
struct PictureLocation
{
    QString path;    // the file to open; empty when the name is refused or missing
    QString problem; // why there is no file, for the person; empty when there is one
};

// Names are "/"-separated and taken relative to the folder of the document's
// file, and only what lies inside that folder is ever opened: an absolute
// name, a name that climbs out with "..", or a link that leads out is refused,
// so a document from someone else cannot put other files of this computer
// into what is exported from it. A document never saved has no folder: its
// names are taken by themselves (absolute, or from the working folder), as
// everything in it was typed here.
PictureLocation LocatePicture(const QString &name, const QString &documentFile);
// LocatePicture's path alone.
QString ResolvePictureName(const QString &name, const QString &documentFile);

// The picture a picture-mode cell's name points to, read only from a regular
// file; a null picture when the name is refused or the file cannot be read.
QImage ReadNamedPicture(const QString &name, const QString &documentFile);

// The framed "?" shown in place of a picture that cannot be opened.
QImage MakePlaceholderPicture();
