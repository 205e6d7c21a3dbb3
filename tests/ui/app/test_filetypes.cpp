/*
 * Checks FileTypes, the table of known document and picture types: its order and each entry's
 * fields, lookup by name regardless of case, and the file-dialog name filters built from one type,
 * several joined by semicolons, or a list of such specs. filterOffers holds the filter text and
 * each type's own matches() to the same verdict for one file name, so a file dialog and the code
 * that checks a chosen file agree. Unknown names are left out of filters, and find returns null
 * for them.
 */
#include "ui/app/FileTypes.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The glob patterns of a QFileDialog name filter "label (*.a *.b)".
QStringList patternsOf(const QString &filter)
{
    // A label, a space, then a parenthesised list with no nested parentheses at the very end; for
    // "GIF picture (*.gif)" capture 2 is "*.gif". A filter of any other shape gives an empty list,
    // which filterOffers rejects.
    const QRegularExpression shape(QStringLiteral("^(.*) \\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = shape.match(filter);
    return match.hasMatch() ? match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

} // namespace

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void registeredInTableOrder()
    {
        struct Expected
        {
            const char *entry, *name, *extensions, *macType, *macCreator;
        };
        // ".csv" is listed both among the text/plain extensions and in the separate text/csv entry
        // that comes last; both are checked as they stand.
        const Expected expected[] = {
            {"pVolvelle", "volvelle", ".vol", "VolV", "OrbX"},
            {"pTextPlain", "text/plain",
             ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.csv;.tsv", "TEXT", "????"},
            {"pImageGif", "image/gif", ".gif", "GIFf", "prvw"},
            {"pImageJpeg", "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"},
            {"pImageTiff", "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"},
            {"pImageXPict", "image/x-pict", ".mac;.pct;.pic;.pict", "PICT", "????"},
            {"pImageXBmp", "image/x-bmp", ".bmp", "????", "????"},
            {"pImagePng", "image/png", ".png", "PNGf", "????"},
            {"pImageSvg", "image/svg+xml", ".svg", "svg ", "????"},
            {"pApplicationPdf", "application/pdf", ".pdf", "PDF ", "????"},
            {"pTextCsv", "text/csv", ".csv", "TEXT", "????"},
        };
        const auto &types = FileTypes::all();
        // The sizes are compared first so the loop never reads past the end of expected.
        QCOMPARE(types.size(), std::size(expected));
        for (std::size_t i = 0; i < types.size(); ++i) {
            QCOMPARE(types[i].entry, QString::fromLatin1(expected[i].entry));
            QCOMPARE(types[i].name, QString::fromLatin1(expected[i].name));
            // Extensions are compared joined with ';' in table order, leading dots kept.
            QCOMPARE(types[i].extensions.join(QLatin1Char(';')), QString::fromLatin1(expected[i].extensions));
            QCOMPARE(types[i].macType, QString::fromLatin1(expected[i].macType));
            QCOMPARE(types[i].macCreator, QString::fromLatin1(expected[i].macCreator));
        }
    }

    void findIgnoresCase()
    {
        // Mixed case finds the lower-case entry; an unknown name and an empty one both give null.
        const FileTypes::FileType *type = FileTypes::find(QStringLiteral("Image/JPEG"));
        QVERIFY(type);
        QCOMPARE(type->name, QStringLiteral("image/jpeg"));
        QCOMPARE(FileTypes::find(QStringLiteral("image/webp")), nullptr);
        QCOMPARE(FileTypes::find(QString()), nullptr);
    }

    void singleTypeFilter()
    {
        QCOMPARE(FileTypes::nameFilter(QStringLiteral("volvelle")), QStringLiteral("Volvelle document (*.vol)"));
        QCOMPARE(FileTypes::nameFilters({QStringLiteral("volvelle")}), QStringList{QStringLiteral("Volvelle document (*.vol)")});
    }

    void filterOffers_data()
    {
        QTest::addColumn<QString>("typeNames");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("offered");

        QTest::newRow("text takes txt") << "text/plain" << "data.txt" << true;
        QTest::newRow("text takes java") << "text/plain" << "Wheel.java" << true;
        QTest::newRow("text takes upper case") << "text/plain" << "DATA.TXT" << true;
        QTest::newRow("text refuses vol") << "text/plain" << "wheel.vol" << false;
        QTest::newRow("volvelle takes vol") << "volvelle" << "wheel.vol" << true;
        QTest::newRow("volvelle refuses txt") << "volvelle" << "data.txt" << false;
        // Only the final extension counts, so "wheel.vol.bak" is not a .vol file.
        QTest::newRow("volvelle refuses vol.bak") << "volvelle" << "wheel.vol.bak" << false;
        // Names joined by ';' accept any member's extensions and no others.
        QTest::newRow("joined takes gif") << "image/gif;image/jpeg;image/x-bmp" << "back.gif" << true;
        QTest::newRow("joined takes jpg") << "image/gif;image/jpeg;image/x-bmp" << "back.jpg" << true;
        QTest::newRow("joined takes bmp") << "image/gif;image/jpeg;image/x-bmp" << "back.bmp" << true;
        QTest::newRow("joined refuses tiff") << "image/gif;image/jpeg;image/x-bmp" << "back.tif" << false;
    }

    // The combined filter, as a file dialog applies it, and the type's own matching agree.
    void filterOffers()
    {
        QFETCH(QString, typeNames);
        QFETCH(QString, fileName);
        QFETCH(bool, offered);

        // An empty pattern list would match nothing and hide a filter that patternsOf could not
        // parse.
        const QStringList patterns = patternsOf(FileTypes::nameFilter(typeNames));
        QVERIFY(!patterns.isEmpty());
        QCOMPARE(QDir::match(patterns, fileName), offered);

        bool anyMatches = false;
        // find is dereferenced without a check; every name in these rows is in the table.
        for (const QString &name : FileTypes::splitNames(typeNames))
            anyMatches = anyMatches || FileTypes::find(name)->matches(fileName);
        QCOMPARE(anyMatches, offered);
    }

    void severalTypesOfferCombinedThenEach()
    {
        // A spec naming several types gives first one combined filter, with labels joined by a
        // comma and patterns in type order, then one filter per type. The space after ';' is
        // ignored, and the later "image/gif" spec adds no second GIF filter.
        const QStringList filters = FileTypes::nameFilters({QStringLiteral("image/gif; image/jpeg"), QStringLiteral("image/gif")});
        QCOMPARE(filters, (QStringList{QStringLiteral("GIF picture, JPEG picture (*.gif *.jfif *.jpe *.jpeg *.jpg)"),
                                       QStringLiteral("GIF picture (*.gif)"),
                                       QStringLiteral("JPEG picture (*.jfif *.jpe *.jpeg *.jpg)")}));
    }

    void unknownNamesAreSkipped()
    {
        // Unknown names drop out: a spec with one known name gives that type's filter alone, while
        // a spec with none, or an empty one, gives nothing.
        QCOMPARE(FileTypes::nameFilter(QStringLiteral("image/webp;volvelle")), QStringLiteral("Volvelle document (*.vol)"));
        QVERIFY(FileTypes::nameFilter(QStringLiteral("image/webp")).isEmpty());
        QVERIFY(FileTypes::nameFilters({QStringLiteral("image/webp"), QString()}).isEmpty());
    }

    void bareExtensionIsNotAFileOfThatType()
    {
        // A name that is only ".vol" does not match; a full path does, with its folder ignored and
        // the extension matched regardless of case.
        QVERIFY(!FileTypes::find(QStringLiteral("volvelle"))->matches(QStringLiteral(".vol")));
        QVERIFY(FileTypes::find(QStringLiteral("volvelle"))->matches(QStringLiteral("/tmp/a.VOL")));
    }
};

// No widgets are made, so a core application is enough.
QTEST_GUILESS_MAIN(TestFileTypes)
#include "test_filetypes.moc"
