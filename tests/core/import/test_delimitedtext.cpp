/*
 * Exercises the plain delimited-text reader. File bytes become text through DecodeDataFile,
 * NormaliseLineEnds turns every line end into CR, GuessSeparator picks a separator by counting,
 * and SplitDelimited cuts the text into a DataSet of rows and columns under fixed limits. When
 * given a LeftOut, SplitDelimited also reports what it left out. DropIncompleteUtf8Tail trims a
 * cut UTF-8 ending. Table-driven rows pin each rule with a small example, and two large inputs
 * check that the reader finishes and keeps its limits.
 */
#include "core/import/DelimitedText.h"

#include <QRandomGenerator>
#include <QtTest>

// Lets Separator serve as a QTest data column and QFETCH type.
Q_DECLARE_METATYPE(Separator)

namespace {

// Joins numbered lines with CR, the only line end SplitDelimited reads; numberedLines(3, "r%1,x")
// gives r1,x then CR, r2,x then CR, and r3,x.
QString numberedLines(int count, const QString &pattern)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << pattern.arg(i);
    return lines.join(u'\r');
}

// Both ends are inclusive: numbered("f%1", 1, 3) gives f1, f2, f3.
QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result << pattern.arg(i);
    return result;
}

} // namespace

class TestDelimitedText : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void leftOut_data();
    void leftOut();
    void guess_data();
    void guess();
    void normaliseLineEnds_data();
    void normaliseLineEnds();
    void decode_data();
    void decode();
    void incompleteUtf8TailIsDropped_data();
    void incompleteUtf8TailIsDropped();
    void hugeSingleLineFinishes();
    void randomBytesFinish();
};

void TestDelimitedText::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Separator>("separator");
    QTest::addColumn<bool>("hasHeaders");
    QTest::addColumn<int>("nrows");
    QTest::addColumn<int>("ncolumns");
    QTest::addColumn<QStringList>("cells");

    const Separator comma = Separator::Comma;
    // Cells come out row by row, nrows times ncolumns of them.
    QTest::newRow("three by three") << "p,q,s\r1,2,3\r4,5,6" << comma << false << 3 << 3
                                    << QStringList{"p", "q", "s", "1", "2", "3", "4", "5", "6"};
    QStringList firstHundred;
    for (int i = 1; i <= 100; ++i)
        firstHundred << QString("r%1").arg(i) << "x";
    // Only the first 100 lines are read, so r101 to r150 never appear.
    QTest::newRow("150 lines keep 100") << numberedLines(150, "r%1,x") << comma << false << 100 << 2
                                        << firstHundred;
    // Only the first 20 fields of a line are kept.
    QTest::newRow("25 fields keep 20") << numbered("f%1", 1, 25).join(u',') << comma << false << 1 << 20
                                       << numbered("f%1", 1, 20);
    // The first line fixes the column count; a longer later line is cut to that count and does not
    // raise it.
    QTest::newRow("later line of 25 fields") << "a,b\r" + numbered("f%1", 1, 25).join(u',') << comma
                                             << false << 2 << 2 << QStringList{"a", "b", "f1", "f2"};
    // An empty line ends the data, and nothing after it is read.
    QTest::newRow("blank line ends the data") << "a,b\r\rc,d\re,f" << comma << false << 1 << 2
                                              << QStringList{"a", "b"};
    // An empty field ends the line, so q after p,, is dropped and the table has one column.
    QTest::newRow("p,,q gives p") << "p,,q" << comma << false << 1 << 1 << QStringList{"p"};
    // A shorter later line is padded with empty cells to the first line's width.
    QTest::newRow("short later line") << "a,b,c\r1\r2,3" << comma << false << 3 << 3
                                      << QStringList{"a", "b", "c", "1", "", "", "2", "3", ""};
    QTest::newRow("long later line") << "a,b\r1,2,3,4" << comma << false << 2 << 2
                                     << QStringList{"a", "b", "1", "2"};
    // A later line that starts with a separator becomes all empty cells, since its first field is
    // already empty.
    QTest::newRow("later line starting with separator") << "a,b\r,c\rd,e" << comma << false << 3 << 2
                                                        << QStringList{"a", "b", "", "", "d", "e"};
    // When the first line starts with a separator the width is zero, so the two rows hold no cells
    // at all.
    QTest::newRow("first line starting with separator") << ",a\rb,c" << comma << false << 2 << 0
                                                        << QStringList{};
    // A trailing separator adds no column, and the final CR adds no row.
    QTest::newRow("trailing separator and CR") << "a,b,\r" << comma << false << 1 << 2
                                               << QStringList{"a", "b"};
    QTest::newRow("empty text") << "" << comma << false << 0 << 0 << QStringList{};
    // An empty first line ends the data before any row is read.
    QTest::newRow("starts with empty line") << "\ra,b" << comma << false << 0 << 0 << QStringList{};
    // Fields are neither trimmed nor unquoted, so quotes and spaces stay in the text.
    QTest::newRow("no trimming, no quotes") << "\"a, b\", c" << comma << false << 1 << 3
                                            << QStringList{"\"a", " b\"", " c"};
    // Only CR ends a line and LF stays inside the field, which is why the larger tests pass text
    // through NormaliseLineEnds first.
    QTest::newRow("line feed is not a line end") << "a,b\nc,d" << comma << false << 1 << 3
                                                 << QStringList{"a", "b\nc", "d"};
    QTest::newRow("spaces") << "x y\r1 2" << Separator::Blank << false << 2 << 2
                            << QStringList{"x", "y", "1", "2"};
    // Each blank is a separator, so two blanks make an empty field, and that ends the line.
    QTest::newRow("two blanks with spaces") << "p  q" << Separator::Blank << false << 1 << 1
                                            << QStringList{"p"};
    QTest::newRow("tabs keep commas") << "a,b\tc\r1\t2" << Separator::Tab << false << 2 << 2
                                      << QStringList{"a,b", "c", "1", "2"};
    QTest::newRow("semicolons") << "a;b\r1,5;2" << Separator::Semicolon << false << 2 << 2
                                << QStringList{"a", "b", "1,5", "2"};
    QTest::newRow("headers flag carried") << "h1,h2\r1,2" << comma << true << 2 << 2
                                          << QStringList{"h1", "h2", "1", "2"};
}

void TestDelimitedText::split()
{
    QFETCH(QString, text);
    QFETCH(Separator, separator);
    QFETCH(bool, hasHeaders);

    // Stale content must not leak into the result.
    DataSet out;
    // out starts full of stale values and the opposite flag, so the checks prove that every field
    // is overwritten.
    out.nrows = 7;
    out.ncolumns = 9;
    out.data = QStringList(80, "stale");
    out.hasHeaders = !hasHeaders;

    SplitDelimited(text, separator, hasHeaders, out);
    QTEST(out.nrows, "nrows");
    QTEST(out.ncolumns, "ncolumns");
    QTEST(out.data, "cells");
    QCOMPARE(out.hasHeaders, hasHeaders);
}

void TestDelimitedText::leftOut_data()
{
    // Which lines the literal rules leave out, as (count, first line) per kind.
    QTest::addColumn<QString>("text");
    // Each LeftOutCount is compared as [count, first], where first is a 1-based line number; {0,
    // 0} means nothing of that kind was left out.
    QTest::addColumn<QList<qsizetype>>("pastReadLimit");
    QTest::addColumn<QList<qsizetype>>("afterEmptyLine");
    QTest::addColumn<QList<qsizetype>>("fieldsPastReadLimit");
    QTest::addColumn<QList<qsizetype>>("afterEmptyField");
    QTest::addColumn<QList<qsizetype>>("pastFirstLine");
    const QList<qsizetype> none{0, 0};
    QTest::newRow("nothing lost") << "a,b\r1\r2,3,\r\r" << none << none << none << none << none;
    QTest::newRow("150 lines") << numberedLines(150, "r%1,x") << QList<qsizetype>{50, 101} << none << none << none
                               << none;
    QTest::newRow("empty lines at the end of 150")
        << numberedLines(100, "r%1") + "\r\r\rlast" << QList<qsizetype>{1, 103} << none << none << none << none;
    QTest::newRow("blank line in the middle") << "a,b\r\rc,d\r\re,f\r" << none << QList<qsizetype>{2, 3} << none
                                              << none << none;
    QTest::newRow("25 fields on line 2") << "a\r" + numbered("f%1", 1, 25).join(u',') << none << none
                                         << QList<qsizetype>{1, 2} << none << QList<qsizetype>{1, 2};
    QTest::newRow("p,,q and ,c") << "x,y\rp,,q\r,c\rz,,\r" << none << none << none << QList<qsizetype>{2, 2}
                                 << none;
    QTest::newRow("longer later lines") << "a,b\r1,2,3\r4,5\r6,7,8,9" << none << none << none << none
                                        << QList<qsizetype>{2, 2};
}

void TestDelimitedText::leftOut()
{
    QFETCH(QString, text);
    DataSet out;
    LeftOut with;
    SplitDelimited(text, Separator::Comma, false, out, &with);
    // Packs count and first into one list so that each kind is checked with one QTEST.
    const auto pair = [](const LeftOutCount &count) { return QList<qsizetype>{count.count, count.first}; };
    QTEST(pair(with.linesPastReadLimit), "pastReadLimit");
    QTEST(pair(with.linesAfterEmptyLine), "afterEmptyLine");
    QTEST(pair(with.fieldsPastReadLimit), "fieldsPastReadLimit");
    QTEST(pair(with.fieldsAfterEmptyField), "afterEmptyField");
    QTEST(pair(with.fieldsPastFirstLine), "pastFirstLine");

    // Counting changes nothing that is read.
    DataSet without;
    // A second pass without a LeftOut must read exactly the same cells.
    SplitDelimited(text, Separator::Comma, false, without);
    QCOMPARE(out.data, without.data);
    QCOMPARE(out.nrows, without.nrows);
    QCOMPARE(out.ncolumns, without.ncolumns);
}

void TestDelimitedText::guess_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Separator>("expected");

    QTest::newRow("blanks only") << "a b c\rd e f" << Separator::Blank;
    // Three commas lose to five tabs.
    QTest::newRow("3 commas 5 tabs") << "a,b,c,d\te\tf\tg\th\ti" << Separator::Tab;
    // A tie between commas and tabs goes to comma.
    QTest::newRow("4 commas 4 tabs") << "a,b,c,d,e\r1\t2\t3\t4\t5" << Separator::Comma;
    // Text with no separator, or no text at all, gives comma.
    QTest::newRow("no separator at all") << "abc" << Separator::Comma;
    QTest::newRow("empty") << "" << Separator::Comma;
    // In these rows blanks win only when there is no comma or tab, even when blanks outnumber
    // them.
    QTest::newRow("comma and blanks") << "a, b c" << Separator::Comma;
    QTest::newRow("tab and blanks") << "a\tb c d" << Separator::Tab;
}

void TestDelimitedText::guess()
{
    QFETCH(QString, text);
    QTEST(GuessSeparator(text), "expected");
}

void TestDelimitedText::normaliseLineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("CRLF, LF and CR") << "a\r\nb\nc\rd" << "a\rb\rc\rd";
    // LF followed by CR is two line ends, not one pair, while CR followed by LF is one.
    QTest::newRow("LF then CR") << "\n\r" << "\r\r";
    QTest::newRow("CR then CRLF") << "\r\r\n" << "\r\r";
    QTest::newRow("trailing CRLF") << "x\r\n" << "x\r";
    QTest::newRow("nothing to do") << "a,b" << "a,b";
}

void TestDelimitedText::normaliseLineEnds()
{
    QFETCH(QString, text);
    QTEST(NormaliseLineEnds(text), "expected");
}

void TestDelimitedText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9,\xe2\x82\xac") << QString::fromUtf8("café,€");
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbf" "a,b") << QString("a,b");
    QTest::newRow("latin-1") << QByteArray("caf\xe9,x") << QString::fromUtf8("café,x");
    // Bytes that are not whole UTF-8 are read as Latin-1 from the start, so a cut sequence becomes
    // two Latin-1 characters instead of being dropped.
    QTest::newRow("utf-8 cut at the end") << QByteArray("a\xe2\x82") << QString::fromUtf8("a\u00e2\u0082");
    // A NUL byte stays in the text instead of ending it.
    QTest::newRow("nul bytes kept") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
    // With a UTF-16 byte-order mark either byte order is decoded, and the mark is dropped.
    QTest::newRow("utf-16le with its mark") << QByteArray("\xff\xfe" "a\0,\0\xe9\0", 8) << QString::fromUtf8("a,é");
    QTest::newRow("utf-16be with its mark") << QByteArray("\xfe\xff\0a\0,\0\xe9", 8) << QString::fromUtf8("a,é");
}

void TestDelimitedText::incompleteUtf8TailIsDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QByteArray("abc") << QByteArray("abc");
    // Only a trailing sequence that is missing bytes is removed; a whole sequence stays.
    QTest::newRow("two-byte lead alone") << QByteArray("ab\xc3") << QByteArray("ab");
    QTest::newRow("three-byte sequence cut") << QByteArray("a\xe2\x82") << QByteArray("a");
    QTest::newRow("three-byte sequence whole") << QByteArray("a\xe2\x82\xac") << QByteArray("a\xe2\x82\xac");
    // All three bytes are one cut sequence, so nothing is left.
    QTest::newRow("four-byte sequence cut") << QByteArray("\xf0\x9f\x98") << QByteArray();
    // A cut file loses at most a lone lead byte, whatever its encoding.
    QTest::newRow("lone lead byte at the cut") << QByteArray("caf\xe9") << QByteArray("caf");
    QTest::newRow("ascii after a sequence") << QByteArray("\xc3\xa9z") << QByteArray("\xc3\xa9z");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestDelimitedText::incompleteUtf8TailIsDropped()
{
    QFETCH(QByteArray, bytes);
    DropIncompleteUtf8Tail(bytes);
    QTEST(bytes, "expected");
}

void TestDelimitedText::decode()
{
    QFETCH(QByteArray, bytes);
    QTEST(DecodeDataFile(bytes), "expected");
}

void TestDelimitedText::hugeSingleLineFinishes()
{
    // 10 MiB of characters is an exact multiple of the four-character abc, piece, so the text ends
    // with a separator. The guess must find commas, only 20 fields survive, and the final
    // separator adds no empty column.
    const qsizetype size = 10 * 1024 * 1024;
    QString fields;
    fields.reserve(size);
    while (fields.size() < size)
        fields.append(QStringLiteral("abc,"));
    DataSet out;
    SplitDelimited(fields, GuessSeparator(fields), false, out);
    QCOMPARE(out.nrows, 1);
    QCOMPARE(out.ncolumns, 20);
    QCOMPARE(out.data.last(), QString("abc"));

    // One field of 10 MiB characters with no separator in it must be kept whole, with its full
    // length.
    const QString oneField(size, u'z');
    SplitDelimited(NormaliseLineEnds(oneField), Separator::Tab, false, out);
    QCOMPARE(out.nrows, 1);
    QCOMPARE(out.ncolumns, 1);
    QCOMPARE(out.data.first().size(), size);
}

void TestDelimitedText::randomBytesFinish()
{
    // A fixed seed makes the 4 MiB of bytes the same on every run.
    QRandomGenerator random(1234);
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
    // fillRange takes a count of 32-bit words, hence size / 4.
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);

    const QString text = NormaliseLineEnds(DecodeDataFile(bytes));
    // Each CRLF shrinks to one CR and nothing else changes length; QByteArray::count counts the
    // pairs without overlap.
    QCOMPARE(text.size(), bytes.size() - bytes.count("\r\n")); // Latin-1: one character per byte
    for (Separator separator : {Separator::Comma, Separator::Tab, Separator::Blank}) {
        DataSet out;
        SplitDelimited(text, separator, false, out);
        // Whatever the bytes, the limits of 100 rows and 20 columns hold, and data holds exactly
        // rows times columns cells.
        QVERIFY(out.nrows >= 0 && out.nrows <= 100);
        QVERIFY(out.ncolumns >= 0 && out.ncolumns <= 20);
        QCOMPARE(out.data.size(), qsizetype(out.nrows) * out.ncolumns);
    }
}

QTEST_GUILESS_MAIN(TestDelimitedText)
#include "test_delimitedtext.moc"
