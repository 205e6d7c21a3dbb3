/*
 * Describes the file types the program knows, such as documents, text, tables, pictures, SVG and
 * PDF. Each type has a name, a label and its extensions. Lists of type names, given one per
 * element or joined by ";", become file-dialog name filters. The filter for all listed types comes
 * first; when there are several types, one filter per type follows. The table is turned into
 * FileType values once, on first use.
 */
#include "ui/app/FileTypes.h"

#include <algorithm>

namespace FileTypes {

namespace {

// One type. extensions holds ";"-separated suffixes with their dots. macType and macCreator are
// four-character codes.
struct Row
{
    const char *entry;
    const char *name;
    const char *label;
    const char *extensions;
    const char *macType;
    const char *macCreator;
};

// Order here is the search order for find, so the first entry whose name matches wins.
constexpr Row table[] = {
    {"pVolvelle", "volvelle", "Volvelle document", ".vol", "VolV", "OrbX"},
    {"pTextPlain", "text/plain", "Text file",
     ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.csv;.tsv", "TEXT", "????"},
    {"pImageGif", "image/gif", "GIF picture", ".gif", "GIFf", "prvw"},
    {"pImageJpeg", "image/jpeg", "JPEG picture", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"},
    {"pImageTiff", "image/tiff", "TIFF picture", ".jfx;.tif;.tiff", "TIFF", "????"},
    {"pImageXPict", "image/x-pict", "PICT picture", ".mac;.pct;.pic;.pict", "PICT", "????"},
    {"pImageXBmp", "image/x-bmp", "BMP picture", ".bmp", "????", "????"},
    {"pImagePng", "image/png", "PNG picture", ".png", "PNGf", "????"},
    {"pImageSvg", "image/svg+xml", "SVG drawing", ".svg", "svg ", "????"},
    {"pApplicationPdf", "application/pdf", "PDF document", ".pdf", "PDF ", "????"},
    {"pTextCsv", "text/csv", "CSV table", ".csv", "TEXT", "????"},
};

std::vector<FileType> buildTypes()
{
    std::vector<FileType> types;
    for (const Row &row : table) {
        // Empty pieces between semicolons are dropped, so each FileType has only real extensions.
        types.push_back({QString::fromLatin1(row.entry), QString::fromLatin1(row.name), QString::fromLatin1(row.label),
                         QString::fromLatin1(row.extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts),
                         QString::fromLatin1(row.macType), QString::fromLatin1(row.macCreator)});
    }
    return types;
}

// Unknown names are dropped, and repeats are kept once, where they first appear.
std::vector<const FileType *> known(const QStringList &typeNames)
{
    // Callers may hand in names already joined by ";" as one element.
    std::vector<const FileType *> types;
    for (const QString &joined : typeNames) {
        for (const QString &name : splitNames(joined)) {
            const FileType *type = find(name);
            // Comparing pointers works because every type lives in the single vector returned by
            // all().
            if (type && std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
        }
    }
    return types;
}

QString filterOf(const std::vector<const FileType *> &types)
{
    if (types.empty())
        return QString();
    QStringList labels;
    QStringList patterns;
    for (const FileType *type : types) {
        labels << type->label;
        patterns << type->patterns();
    }
    // For example, "image/png" and "image/gif" give "PNG picture, GIF picture (*.png *.gif)".
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
        + QLatin1Char(')');
}

} // namespace

QStringList FileType::patterns() const
{
    QStringList result;
    for (const QString &extension : extensions)
        result << QLatin1Char('*') + extension;
    return result;
}

QString FileType::nameFilter() const
{
    return filterOf({this});
}

bool FileType::matches(const QString &fileName) const
{
    for (const QString &extension : extensions) {
        // Case-insensitive suffix test. The name must be longer than the extension, so a file
        // called just ".vol" does not match.
        if (fileName.endsWith(extension, Qt::CaseInsensitive) && fileName.size() > extension.size())
            return true;
    }
    return false;
}

const std::vector<FileType> &all()
{
    // Built on the first call and shared after that. The pointers that find returns stay valid for
    // the life of the program.
    static const std::vector<FileType> types = buildTypes();
    return types;
}

const FileType *find(const QString &name)
{
    // Surrounding spaces are ignored, and the name is compared without regard to case.
    const QString wanted = name.trimmed();
    for (const FileType &type : all()) {
        if (type.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

QStringList splitNames(const QString &joinedNames)
{
    QStringList names;
    // Empty and blank pieces are skipped, so "a;;b; " gives "a" and "b".
    for (const QString &part : joinedNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString nameFilter(const QStringList &typeNames)
{
    return filterOf(known(typeNames));
}

QString nameFilter(const QString &joinedNames)
{
    // A single string may hold several names joined by ";"; known splits them.
    return nameFilter(QStringList{joinedNames});
}

QStringList pictureTypeNames()
{
    return {QStringLiteral("image/gif"), QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
            QStringLiteral("image/tiff"), QStringLiteral("image/x-bmp"), QStringLiteral("image/x-pict")};
}

// An empty list comes back when no name is known.
QStringList nameFilters(const QStringList &typeNames)
{
    const std::vector<const FileType *> types = known(typeNames);
    QStringList filters;
    if (types.empty())
        return filters;
    filters << filterOf(types);
    // A single type's filter would repeat the combined one, so separate filters are added only for
    // two or more types.
    if (types.size() > 1) {
        for (const FileType *type : types)
            filters << type->nameFilter();
    }
    return filters;
}

} // namespace FileTypes
