#pragma once

#include <QImage>
#include <QString>

// The numbers and files behind export, printing and the backdrop, kept apart
// from the dialogs so they can be checked without a window.

// --- image export ----------------------------------------------------------

// The decimal number at the very start of the text, truncated toward zero:
// "500.9" gives 500; text that does not start with a digit or a sign and digits
// (letters, a leading blank, "") gives 0. Huge numbers saturate instead of
// wrapping.
int ParseImageSize(const QString &text);

// Exports are square pictures of 32 to 2048 pixels.
inline constexpr int SmallestImageSize = 32;
inline constexpr int LargestImageSize = 2048;
bool IsValidImageSize(int pixels);

// The export size the dialog starts with: the backdrop's smaller side, else "500".
QString InitialImageSizeText(const QImage &backimage);

// Text scale of an exported text layer of N pixels: text is measured against
// the backdrop's width when there is one, otherwise against an 800-pixel disc
// and never drawn below its nominal size.
float ExportTextScale(int pixels, const QImage &backimage);

// A JPEG at quality 100; empty for a null picture or when encoding fails.
QByteArray EncodeJpeg(const QImage &picture);
// Writes a JPEG at quality 100, replacing the file only once the whole picture
// is written. False, with the reason in *whyNot when given, when the file
// could not be created or written.
bool WriteJpeg(const QImage &picture, const QString &path, QString *whyNot = nullptr);

// --- printing -----------------------------------------------------------------

// Edge in pixels of a printed picture: the printable width in points times the
// quality's pixels per point (index 0..3), limited to 4096 and truncated.
int PrintPictureSize(double printableWidthPoints, int qualityIndex);

// The text scale that keeps point sizes true on paper for that picture.
float PrintTextScale(int pictureSize, double printableWidthPoints);

// --- backdrop -------------------------------------------------------------------

// Decodes a GIF, JPEG, TIFF or BMP picture. PICT files cannot be decoded here;
// they and every other failure give a null image and set *message to
// "Could not open the picture file " followed by the absolute path.
QImage LoadPicture(const QString &path, QString *message);
