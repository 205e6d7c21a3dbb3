/*
 * Tests SplitSpreadsheet, the quote-aware splitter, against fixed tables, against SplitDelimited's
 * literal rules on quote-free text, and against files written by Python's csv module. It also
 * covers the row, column and cell limits, where an unclosed quote is reported,
 * GuessSpreadsheetSeparator and SpreadsheetField quoting. Each case splits text into a DataSet of
 * row-major cells and inspects the LeftOut tallies that the splitter fills in. The Python case
 * runs a python3 process with JSON on its standard input and a CSV file on its output. It reads
 * that file back and compares it with the same rows, padded to the widest one.
 */
#include "core/import/DelimitedText.h"
#include "core/import/SpreadsheetText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Registers Separator with Qt's meta-type system so it can be a QTest data column fetched with
// QFETCH.
Q_DECLARE_METATYPE(Separator)

namespace {

// Returns a fresh DataSet and passes leftOut through exactly as given, so callers that don't care
// about losses get nullptr.
DataSet splitText(const QString &text, Separator separator, bool hasHeaders = false, LeftOut *leftOut = nullptr)
{
    DataSet out;
    SplitSpreadsheet(text, separator, hasHeaders, out, leftOut);
    return out;
}

// True only when every one of the ten counters listed here is zero and neither an unclosed quote
// line nor unread bytes were recorded.
bool nothingLeftOut(const LeftOut &l)
{
    for (const LeftOutCount *count : {&l.linesPastReadLimit, &l.linesAfterEmptyLine, &l.fieldsPastReadLimit,
                                      &l.fieldsAfterEmptyField, &l.fieldsPastFirstLine, &l.linesPastLastRow,
                                      &l.linesPastCellLimit, &l.fieldsPastLastColumn, &l.cellsCut, &l.headingsCut})
        if (count->count != 0)
            return false;
    // A zero unclosedQuoteLine means no quote was left open, because reported lines count from 1:
    // an open quote on the second line is reported as 2.
    return l.unclosedQuoteLine == 0 && l.bytesNotRead == 0;
}

// A separator at either end of a line or two in a row (empty lines at the end aside).
bool hasEmptyField(const QString &text, Separator separator)
{
    // Lines are taken as CR-separated once NormaliseLineEnds has run, so that LF and CR LF texts
    // split here the same way.
    QStringList lines = NormaliseLineEnds(text).split(u'\r');
    // Trailing empty lines are dropped to match the splitter, which does not make rows of empty
    // lines at the end.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        if (line.split(SeparatorChar(separator)).contains(QString()))
            return true;
    return false;
}

// Cells of a table as Python's csv module reads or writes them, through JSON.
bool runPython(const QString &script, const QByteArray &input, QByteArray &output)
{
    // Runs python3 -c with the script and returns false if it can't start, takes longer than 60
    // seconds or exits with a nonzero code. On failure it writes the script's stderr as a warning.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    if (!python.waitForStarted())
        return false;
    python.write(input);
    // Closing stdin gives the script end of input, so json.load(sys.stdin) can return; otherwise
    // the process would wait until the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return false;
    }
    output = python.readAllStandardOutput();
    return true;
}

// Flattens JSON rows into row-major cells padded to the widest row and returns that width in
// columns: [["a","b"],["c"]] gives columns 2 and cells a, b, c, "".
QStringList cellsOf(const QJsonArray &rows, int &columns)
{
    QStringList cells;
    columns = 0;
    for (const QJsonValue &row : rows)
        columns = std::max(columns, int(row.toArray().size()));
    for (const QJsonValue &row : rows) {
        const QJsonArray fields = row.toArray();
        for (int k = 0; k < columns; ++k)
            cells << (k < fields.size() ? fields.at(k).toString() : QString());
    }
    return cells;
}

} // namespace

// Each private slot is a QtTest case, and a slot ending in _data supplies the rows for its
// namesake.
class TestSpreadsheetText : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void literalRulesGiveTheSameTableWhenTheyLoseNothing_data();
    void literalRulesGiveTheSameTableWhenTheyLoseNothing();
    void randomLosslessTextsAgree();
    void rowLimitCountsTheHeadingLineApart();
    void columnAndCellLimits();
    void unclosedQuoteIsReported();
    void guess_data();
    void guess();
    void readsWhatPythonsCsvWrites_data();
    void readsWhatPythonsCsvWrites();
    void fieldQuoting_data();
    void fieldQuoting();
};

// Each row gives a text, its separator, the expected row and column counts, and every cell in
// row-major order.
void TestSpreadsheetText::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Separator>("separator");
    QTest::addColumn<int>("nrows");
    QTest::addColumn<int>("ncolumns");
    QTest::addColumn<QStringList>("cells");

    const Separator comma = Separator::Comma;
    QTest::newRow("quoted separator") << "\"Smith, John\",42" << comma << 1 << 2 << QStringList{"Smith, John", "42"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",\"\"\"\"" << comma << 1 << 2
                                    << QStringList{"say \"hi\"", "\""};
    // Inside quotes CR LF, LF and CR are kept in the cell as they were written, while the unquoted
    // CR LF still ends the first row.
    QTest::newRow("quoted line breaks kept as written")
        << "\"a\r\nb\",\"c\nd\",\"e\rf\"\r\nx,y,z" << comma << 2 << 3
        << QStringList{"a\r\nb", "c\nd", "e\rf", "x", "y", "z"};
    // A trailing comma makes an empty last field, so "Venus,0.72," fills all three columns.
    QTest::newRow("empty cells kept") << "Mercury,,0.39\r\n,,\r\nVenus,0.72," << comma << 3 << 3
                                      << QStringList{"Mercury", "", "0.39", "", "", "", "Venus", "0.72", ""};
    QTest::newRow("CR, LF and CR LF") << "a,b\rc,d\ne,f\r\ng,h" << comma << 4 << 2
                                      << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
    // U+FEFF at the start is skipped, so the first cell is "a" and not the mark followed by "a".
    QTest::newRow("byte-order mark skipped") << QString(QChar(0xFEFF)) + "a;b\n1;2\n" << Separator::Semicolon << 2 << 2
                                             << QStringList{"a", "b", "1", "2"};
    QTest::newRow("semicolons keep decimal commas") << "Mercury;0,39\r\nVenus;0,72\r\n" << Separator::Semicolon << 2
                                                    << 2 << QStringList{"Mercury", "0,39", "Venus", "0,72"};
    // Blanks are text when tabs separate, a quoted tab stays in the cell, and the tab before the
    // line end makes an empty third cell.
    QTest::newRow("tabs") << "a b\t\"c\td\"\t\n" << Separator::Tab << 1 << 3 << QStringList{"a b", "c\td", ""};
    QTest::newRow("blanks, quoted blank") << "\"New York\" 8.3\nParis 2.1" << Separator::Blank << 2 << 2
                                          << QStringList{"New York", "8.3", "Paris", "2.1"};
    // Two blanks in a row give an empty middle field; runs of blanks are not merged into one
    // separator.
    QTest::newRow("blanks do not merge") << "p  q" << Separator::Blank << 1 << 3 << QStringList{"p", "", "q"};
    QTest::newRow("widest line sets the columns") << "a\nb,c,d\ne,f" << comma << 3 << 3
                                                  << QStringList{"a", "", "", "b", "c", "d", "e", "f", ""};
    QTest::newRow("empty line inside is an empty row") << "a,b\n\nc,d" << comma << 3 << 2
                                                       << QStringList{"a", "b", "", "", "c", "d"};
    // Empty lines before any text become rows of empty cells, unlike the trailing ones in the next
    // case.
    QTest::newRow("empty lines at the start are rows") << "\n\na" << comma << 3 << 1 << QStringList{"", "", "a"};
    QTest::newRow("empty lines at the end are not") << "a,b\r\n\r\n\n\r" << comma << 1 << 2 << QStringList{"a", "b"};
    QTest::newRow("only empty lines") << "\r\n\n" << comma << 0 << 0 << QStringList{};
    QTest::newRow("empty text") << "" << comma << 0 << 0 << QStringList{};
    // A line holding only "" is not empty text, so it makes a row with one empty cell rather than
    // being dropped as an empty line.
    QTest::newRow("a quoted empty field is a row") << "\"\"\na" << comma << 2 << 1 << QStringList{"", "a"};
    // Text after a closing quote joins the field, so "ab"c becomes abc.
    QTest::newRow("text after the closing quote") << "\"ab\"c,d" << comma << 1 << 2 << QStringList{"abc", "d"};
    QTest::newRow("quote inside a field is text") << "5'11\",x\"y" << comma << 1 << 2 << QStringList{"5'11\"", "x\"y"};
    // The quote follows a blank, so it is not at the start of the field and stays as literal text
    // together with that blank.
    QTest::newRow("blank before a quote keeps it") << "a, \"b\"" << comma << 1 << 2 << QStringList{"a", " \"b\""};
    QTest::newRow("non-ASCII") << QString::fromUtf8("Zürich,東京,\"😀, ok\"") << comma << 1 << 3
                               << QString::fromUtf8("Zürich|東京|😀, ok").split('|');
}

// Splits with hasHeaders true; the expected nrows still counts the first line, so hasHeaders only
// marks it as the heading row.
void TestSpreadsheetText::split()
{
    QFETCH(QString, text);
    QFETCH(Separator, separator);
    DataSet out;
    // The DataSet is filled with stale values first so the comparisons catch any results added to
    // earlier contents instead of replacing them.
    out.nrows = 5;
    out.data = QStringList(9, "stale");
    LeftOut leftOut;
    SplitSpreadsheet(text, separator, true, out, &leftOut);
    QTEST(out.nrows, "nrows");
    QTEST(out.ncolumns, "ncolumns");
    QTEST(out.data, "cells");
    QVERIFY(out.hasHeaders);
    QVERIFY(nothingLeftOut(leftOut));
}

// The texts contain no quote marks, so the quote rules should have nothing extra to do and should
// give the same table as the literal rules.
void TestSpreadsheetText::literalRulesGiveTheSameTableWhenTheyLoseNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Separator>("separator");
    QTest::newRow("three by three") << "p,q,s\r1,2,3\r4,5,6" << Separator::Comma;
    QTest::newRow("LF and CR LF") << "p,q\n1,2\r\n3,4\n" << Separator::Comma;
    QTest::newRow("short later lines") << "a,b,c\r1\r2,3" << Separator::Comma;
    QTest::newRow("trailing empty lines") << "a,b\r1,2\r\r\r" << Separator::Comma;
    QTest::newRow("blanks") << "x y\r1 2" << Separator::Blank;
    QTest::newRow("tabs keep commas") << "a,b\tc\r1\t2" << Separator::Tab;
    QTest::newRow("semicolons") << "a;b\r1,5;2" << Separator::Semicolon;
    // Builds 100 CR-separated lines of 20 fields named r0c0 to r99c19, which is 2000 cells.
    QTest::newRow("100 lines of 20 fields") << [] {
        QStringList lines;
        for (int r = 0; r < 100; ++r) {
            QStringList fields;
            for (int k = 0; k < 20; ++k)
                fields << QString("r%1c%2").arg(r).arg(k);
            lines << fields.join(',');
        }
        return lines.join('\r');
    }() << Separator::Comma;
}

void TestSpreadsheetText::literalRulesGiveTheSameTableWhenTheyLoseNothing()
{
    QFETCH(QString, text);
    QFETCH(Separator, separator);
    DataSet literal;
    LeftOut literalLoss;
    // The literal splitter is given normalised text, while splitText gets the raw text, so the
    // quote-aware splitter's own handling of line ends is tested as well.
    SplitDelimited(NormaliseLineEnds(text), separator, false, literal, &literalLoss);
    // This guard makes sure the table being compared is complete; if the literal rules had dropped
    // anything, the comparison would prove nothing.
    QVERIFY(nothingLeftOut(literalLoss));
    const DataSet quoted = splitText(text, separator);
    QCOMPARE(quoted.nrows, literal.nrows);
    QCOMPARE(quoted.ncolumns, literal.ncolumns);
    QCOMPARE(quoted.data, literal.data);
}

// The seed is fixed, so every run draws the same 20000 texts and any failing text can be
// reproduced.
void TestSpreadsheetText::randomLosslessTextsAgree()
{
    // Texts of letters, separators and line ends; whenever the literal rules
    // lose nothing and no field is empty, both rules give the same table.
    QRandomGenerator random(2027);
    // The alphabet has no quote mark, so only separators, blanks and line ends can make the two
    // rules differ.
    const QString alphabet = QStringLiteral("ab1 ,;\t\r\n.x");
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Lengths run from 1 to 39, because bounded excludes its upper bound.
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(random.bounded(alphabet.size())));
        for (Separator separator : {Separator::Comma, Separator::Tab, Separator::Blank, Separator::Semicolon}) {
            DataSet literal;
            LeftOut loss;
            SplitDelimited(NormaliseLineEnds(text), separator, false, literal, &loss);
            // Cases the literal rules can't represent fully are skipped: losses, an empty table,
            // or any empty field.
            if (!nothingLeftOut(loss) || literal.nrows == 0 || literal.ncolumns == 0 || hasEmptyField(text, separator))
                continue;
            ++compared;
            const DataSet quoted = splitText(text, separator);
            // nrows is not compared directly, but equal data with the same nonzero ncolumns
            // already implies the same row count.
            QVERIFY2(quoted.ncolumns == literal.ncolumns && quoted.data == literal.data,
                     qPrintable(QString("text %1").arg(QString(text).replace('\r', "\\r").replace('\n', "\\n"))));
        }
    }
    // Requires more than 2000 of the 80000 text and separator pairs to have been compared, so that
    // the filter cannot quietly skip nearly everything.
    QVERIFY2(compared > 2000, qPrintable(QString::number(compared)));
}

void TestSpreadsheetText::rowLimitCountsTheHeadingLineApart()
{
    QStringList lines;
    for (int i = 1; i <= SpreadsheetText::MaxRows + 3; ++i)
        lines << QString("%1,x").arg(i);
    // Empty lines before the end are rows, and are counted with the lines left out.
    const QString text = lines.join('\n') + "\n\n\nlast\n\n";

    LeftOut leftOut;
    // Without headers, lines MaxRows + 1 onwards are cut: 3 numbered lines, 2 empty ones and
    // "last" make 6, and the final empty lines are not counted.
    DataSet out = splitText(text, Separator::Comma, false, &leftOut);
    QCOMPARE(out.nrows, SpreadsheetText::MaxRows);
    // With two columns, index (nrows - 1) * 2 is the first cell of the last row, and it must hold
    // MaxRows.
    QCOMPARE(out.data.at(qsizetype(out.nrows - 1) * 2), QString::number(SpreadsheetText::MaxRows));
    QCOMPARE(leftOut.linesPastLastRow.count, qsizetype(3 + 2 + 1));
    QCOMPARE(leftOut.linesPastLastRow.first, qsizetype(SpreadsheetText::MaxRows + 1));

    leftOut = LeftOut();
    // With headers, the heading line is kept on top of MaxRows data rows, so one fewer numbered
    // line is cut and cutting starts one line later.
    out = splitText(text, Separator::Comma, true, &leftOut);
    QCOMPARE(out.nrows, SpreadsheetText::MaxRows + 1);
    QCOMPARE(leftOut.linesPastLastRow.count, qsizetype(2 + 2 + 1));
    QCOMPARE(leftOut.linesPastLastRow.first, qsizetype(SpreadsheetText::MaxRows + 2));
}

void TestSpreadsheetText::columnAndCellLimits()
{
    // One line wider than a document: the extra fields are left out.
    QString wide = QString("a,").repeated(SpreadsheetText::MaxColumns + 4) + "z";
    LeftOut leftOut;
    DataSet out = splitText("1\n" + wide, Separator::Comma, false, &leftOut);
    QCOMPARE(out.ncolumns, SpreadsheetText::MaxColumns);
    QCOMPARE(out.nrows, 2);
    QCOMPARE(leftOut.fieldsPastLastColumn.count, qsizetype(1));
    QCOMPARE(leftOut.fieldsPastLastColumn.first, qsizetype(2));
    QCOMPARE(leftOut.linesPastCellLimit.count, qsizetype(0));

    // Wide lines run into the most cells one import builds before the last row.
    const int width = 1000;
    // Integer division drops the remainder, so fitting lines of 1000 cells never go past MaxCells.
    const qsizetype fitting = SpreadsheetText::MaxCells / width;
    QString line = QString("x,").repeated(width - 1) + "x\n";
    leftOut = LeftOut();
    // Gives fitting + 5 lines of 1000 fields each: the first fitting lines are kept, and the 5
    // after them are counted from line fitting + 1.
    out = splitText(line.repeated(fitting + 5), Separator::Comma, false, &leftOut);
    QCOMPARE(qsizetype(out.nrows), fitting);
    QCOMPARE(out.data.size(), fitting * width);
    QCOMPARE(leftOut.linesPastCellLimit.count, qsizetype(5));
    QCOMPARE(leftOut.linesPastCellLimit.first, fitting + 1);
}

void TestSpreadsheetText::unclosedQuoteIsReported()
{
    LeftOut leftOut;
    const DataSet out = splitText("a,b\nc,\"d\ne,f\n", Separator::Comma, false, &leftOut);
    QCOMPARE(out.nrows, 2);
    QCOMPARE(out.data, (QStringList{"a", "b", "c", "d\ne,f\n"}));
    QCOMPARE(leftOut.unclosedQuoteLine, qsizetype(2));

    // Quoted line breaks count as lines of the text.
    leftOut = LeftOut();
    splitText("\"1\r\n2\n3\",x\ny\n\"z", Separator::Comma, false, &leftOut);
    QCOMPARE(leftOut.unclosedQuoteLine, qsizetype(5));
}

// The expected separators show the rules: the separator that occurs most wins, separators inside
// quotes are ignored, and blanks win only when nothing else separates outside quotes. Comma is the
// default.
void TestSpreadsheetText::guess_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Separator>("expected");
    QTest::newRow("blanks only") << "a b c\rd e f" << Separator::Blank;
    QTest::newRow("3 commas 5 tabs") << "a,b,c,d\te\tf\tg\th\ti" << Separator::Tab;
    // Each line uses only one kind of separator, four of it, and when the lines disagree like this
    // the expected answer is Comma.
    QTest::newRow("4 commas 4 tabs, lines disagree") << "a,b,c,d,e\r1\t2\t3\t4\t5" << Separator::Comma;
    QTest::newRow("no separator at all") << "abc" << Separator::Comma;
    QTest::newRow("empty") << "" << Separator::Comma;
    QTest::newRow("comma and blanks") << "a, b c" << Separator::Comma;
    // Decimal commas are outnumbered by semicolons counted over all the lines, so Semicolon is
    // expected.
    QTest::newRow("semicolons and decimal commas") << "Name;Value\nA;1,5\nB;2,5\nC;3,25" << Separator::Semicolon;
    QTest::newRow("more semicolon fields") << "Mercury;0,39;4879\nVenus;0,72;12104" << Separator::Semicolon;
    QTest::newRow("quoted commas in a semicolon file") << "\"a,b,c\";1\n\"d,e\";2" << Separator::Semicolon;
    QTest::newRow("quoted semicolons in a comma file") << "\"a;b;c\",1\n\"d;e\",2" << Separator::Comma;
    QTest::newRow("commas in a tab file") << "Smith, John\t42\nDoe, Jane\t37" << Separator::Tab;
    QTest::newRow("quoted blanks only") << "\"a b\" c" << Separator::Blank;
    QTest::newRow("blank inside quotes only") << "\"a b\"" << Separator::Comma;
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "a;b\n1;2" << Separator::Semicolon;
}

void TestSpreadsheetText::guess()
{
    QFETCH(QString, text);
    QTEST(GuessSpreadsheetSeparator(text), "expected");
}

// Each writer is a Python expression that is put into the script as %1 and writes to the StringIO
// named out.
void TestSpreadsheetText::readsWhatPythonsCsvWrites_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<Separator>("separator");
    // Excel's own dialect: CR LF line ends, quotes only where needed.
    QTest::newRow("excel, utf-8 with a mark") << "csv.writer(out, dialect='excel')" << Separator::Comma;
    // The doubled backslash in C++ leaves \n inside the Python string literal, which Python reads
    // as LF.
    QTest::newRow("semicolons, LF") << "csv.writer(out, delimiter=';', lineterminator='\\n')" << Separator::Semicolon;
    QTest::newRow("tabs") << "csv.writer(out, dialect='excel-tab')" << Separator::Tab;
    QTest::newRow("everything quoted") << "csv.writer(out, quoting=csv.QUOTE_ALL)" << Separator::Comma;
}

void TestSpreadsheetText::readsWhatPythonsCsvWrites()
{
    QFETCH(QString, writer);
    QFETCH(Separator, separator);
    // newline='' keeps the writer's line terminators unchanged, and utf-8-sig puts the UTF-8
    // byte-order mark before the text.
    const QString script = QStringLiteral(
        "import csv, io, json, sys\n"
        "rows = json.load(sys.stdin)\n"
        "out = io.StringIO(newline='')\n"
        "w = %1\n"
        "w.writerows(rows)\n"
        "sys.stdout.buffer.write(out.getvalue().encode('utf-8-sig'))\n").arg(writer);
    // The rows hold fields that need quoting (a comma, quotes, a line break), a decimal comma, a
    // semicolon, non-ASCII text, padded blanks, a tab, and a row of only empty fields. That last
    // row is written as separators, not as an empty line, so it is still a row.
    const QJsonArray rows{
        QJsonArray{"Name", "Note", "Count", ""},
        QJsonArray{"Smith, John", "said \"hi\"", "42", ""},
        QJsonArray{"", "two\nlines", "3,5", "x;y"},
        QJsonArray{QString::fromUtf8("Zürich"), QString::fromUtf8("東京 😀"), " padded ", "tab\there"},
        QJsonArray{"", "", "", ""},
    };
    QByteArray written;
    QVERIFY(runPython(script, QJsonDocument(rows).toJson(), written));
    // Checks the mark is there, so the case really tests that a leading mark does not end up in
    // the first cell.
    QVERIFY(written.startsWith("\xEF\xBB\xBF"));
    int columns = 0;
    const QStringList expected = cellsOf(rows, columns);
    const DataSet out = splitText(DecodeDataFile(written), separator);
    QCOMPARE(out.ncolumns, columns);
    // splitText uses no headers, so every written row, including the heading row, counts in nrows.
    QCOMPARE(out.nrows, int(rows.size()));
    QCOMPARE(out.data, expected);
    // The separator the writer used must also be guessed back from the decoded text.
    QCOMPARE(GuessSpreadsheetSeparator(DecodeDataFile(written)), separator);
}

// Quotes are expected for a comma, a quote mark, a line break and a blank at either end, with
// inner quote marks doubled. A semicolon or an inner blank leaves the field as it is.
void TestSpreadsheetText::fieldQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quote") << "5'11\"" << "\"5'11\"\"\"";
    QTest::newRow("line break") << "a\r\nb" << "\"a\r\nb\"";
    QTest::newRow("blank at an end") << " a" << "\" a\"";
    QTest::newRow("semicolon needs none") << "a;b" << "a;b";
    QTest::newRow("inner blank needs none") << "a b" << "a b";
}

void TestSpreadsheetText::fieldQuoting()
{
    QFETCH(QString, text);
    QTEST(SpreadsheetField(text), "expected");
    // Whatever it writes reads back as the one field it was.
    const DataSet back = splitText(SpreadsheetField(text) + ",end", Separator::Comma);
    QCOMPARE(back.data, (QStringList{text, "end"}));
}

// QTEST_GUILESS_MAIN runs the tests with a core application only, because nothing here needs a
// GUI.
QTEST_GUILESS_MAIN(TestSpreadsheetText)
#include "test_spreadsheettext.moc"
