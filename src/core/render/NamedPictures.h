#pragma once

#include <QImage>
#include <QString>

// Where a picture-mode cell's name points. Names are "/"-separated and taken
// relative to the folder of the document's file; an unsaved document, or a
// joined path whose folder does not exist, uses the name by itself (which is
// how an absolute name still works in a saved document).
QString ResolvePictureName(const QString &name, const QString &documentFile);

// The framed "?" shown in place of a picture that cannot be opened.
QImage MakePlaceholderPicture();
