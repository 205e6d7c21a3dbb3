/*
 * Turns spreadsheet-style delimited text into a padded row-major DataSet, guesses which separator
 * a text uses, and quotes a field for writing it back. A RecordReader walks the text one record at
 * a time, handling quoted fields, doubled quotes and CR, LF or CR LF line ends, and keeps count of
 * the text's lines. SplitSpreadsheet and GuessSpreadsheetSeparator each run their own readers over
 * the text with any leading byte-order mark dropped. SplitSpreadsheet gathers rows until the row
 * or cell limit fills the table. After that, records are only read through and counted in LeftOut,
 * and at the end every row is padded to the widest one.
 */
#include "core/import/SpreadsheetText.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr QChar Quote(u'"');

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Reads one line (a record, which quoted line breaks may spread over several
// lines of text) at a time and keeps count of the text's lines.
class RecordReader
{
public:
    RecordReader(QStringView text, QChar separator)
        : text_(text)
        , separator_(separator)
    {
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    qsizetype line() const { return line_; }

    struct Record
    {
        qsizetype fields = 0;    // every field of the record, stored or not
        bool emptyLine = false;  // no character at all before the line end
        bool unclosedQuote = false;
    };

    // Stores the first mostStored fields in *fields (when given).
    Record read(QStringList *fields, qsizetype mostStored)
    {
        Record record;
        const qsizetype start = pos_;
        // Fields past mostStored are still scanned and counted, so record.fields can be larger
        // than what *fields received. A closing quote followed by plain text keeps both parts:
        // "ab"cd gives abcd.
        for (;;) {
            const bool store = fields && record.fields < mostStored;
            QString field;
            // Only a quote as the field's first character opens a quoted field; a quote anywhere
            // else is plain text.
            if (pos_ < text_.size() && text_[pos_] == Quote)
                readQuoted(store ? &field : nullptr, record.unclosedQuote);
            const qsizetype plainStart = pos_;
            while (pos_ < text_.size() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
                ++pos_;
            if (store) {
                const QStringView plain = text_.mid(plainStart, pos_ - plainStart);
                if (field.isEmpty())
                    field = plain.toString();
                else
                    field.append(plain);
                fields->append(field);
            }
            ++record.fields;
            if (pos_ < text_.size() && text_[pos_] == separator_) {
                ++pos_;
                continue;
            }
            break;
        }
        // Only a line with no character before its end is empty. A line holding just a separator
        // has two empty fields, and one holding just "" has one, so neither counts as empty.
        record.emptyLine = pos_ == start;
        skipLineEnd();
        return record;
    }

private:
    // From an opening quote to just past its closing quote (or the end).
    void readQuoted(QString *field, bool &unclosed)
    {
        ++pos_;
        for (;;) {
            // The search runs over all the remaining text, so an unclosed quote takes in every
            // later line. The breaks inside a quoted field are counted so that line() stays right
            // for the records that follow.
            qsizetype quote = text_.indexOf(Quote, pos_);
            if (quote < 0)
                quote = text_.size();
            countLineBreaks(pos_, quote);
            if (field)
                field->append(text_.mid(pos_, quote - pos_));
            pos_ = quote;
            if (pos_ >= text_.size()) {
                unclosed = true;
                return;
            }
            // A doubled quote stands for one quote and does not end the field.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == Quote) {
                if (field)
                    field->append(Quote);
                pos_ += 2;
                continue;
            }
            ++pos_;
            return;
        }
    }

    void countLineBreaks(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = text_[i];
            // A CR, or an LF not preceded by a CR, ends a line, so CR LF counts once.
            if (c == u'\r' || (c == u'\n' && (i == 0 || text_[i - 1] != u'\r')))
                ++line_;
        }
    }

    void skipLineEnd()
    {
        // At the very end there is no line end to pass, and line_ is left as it is.
        if (pos_ >= text_.size())
            return;
        if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    QStringView text_;
    QChar separator_;
    qsizetype pos_ = 0;
    qsizetype line_ = 1;
};

// The returned view points into text, so text must outlive it.
QStringView withoutByteOrderMark(const QString &text)
{
    QStringView view(text);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.mid(1);
    return view;
}

} // namespace

void SplitSpreadsheet(const QString &text, Separator separator, bool hasHeaders, DataSet &out, LeftOut *leftOut)
{
    out.nrows = 0;
    out.ncolumns = 0;
    out.data.clear();
    out.hasHeaders = hasHeaders;

    // With no leftOut, losses go into a local LeftOut that is thrown away, so the code below can
    // record them unconditionally.
    LeftOut unused;
    LeftOut &notes = leftOut ? *leftOut : unused;
    // The heading line is a row of out.data too, so it gets one place beyond MaxRows.
    const qsizetype mostRows = SpreadsheetText::MaxRows + (hasHeaders ? 1 : 0);
    RecordReader reader(withoutByteOrderMark(text), SeparatorChar(separator));

    std::vector<QStringList> rows;
    qsizetype width = 0;
    LeftOutCount *full = nullptr; // where lines go once the table is full
    qsizetype emptyLines = 0;     // waiting: rows only when a line follows them
    qsizetype firstEmptyLine = 0;
    QStringList fields;

    // False, and the table full, when the row does not fit.
    const auto keep = [&](QStringList &&row) {
        // The cell check uses the width the table would have with this row, since every earlier
        // row is padded to it. At 200 columns, 20970 rows give 4194000 cells, within MaxCells of
        // 4194176, and a 20971st row is refused. Once full is set it is never cleared, so every
        // later line is only counted.
        const qsizetype newWidth = std::max(width, row.size());
        if (qsizetype(rows.size()) >= mostRows)
            full = &notes.linesPastLastRow;
        else if (qsizetype(rows.size() + 1) * newWidth > SpreadsheetText::MaxCells)
            full = &notes.linesPastCellLimit;
        if (full)
            return false;
        rows.push_back(std::move(row));
        width = newWidth;
        return true;
    };

    while (!reader.atEnd()) {
        const qsizetype line = reader.line();
        fields.clear();
        // Once the table is full, fields are no longer stored, but each record is still read so
        // that lines keep being counted.
        const RecordReader::Record record = reader.read(full ? nullptr : &fields, SpreadsheetText::MaxColumns);
        // An unclosed quote leaves the reader at the end of the text, so no later record can have
        // another one.
        if (record.unclosedQuote && notes.unclosedQuoteLine == 0)
            notes.unclosedQuoteLine = line;
        // Empty lines are held back and become rows only when a non-empty line follows them. Those
        // at the end of the text are therefore dropped without being counted as lost.
        if (record.emptyLine) {
            if (emptyLines++ == 0)
                firstEmptyLine = line;
            continue;
        }
        // Each pending empty line becomes a row of one empty cell. If the table fills partway
        // through, the loop breaks before counting that line down, so emptyLines still includes
        // it.
        for (; emptyLines > 0 && !full; --emptyLines, ++firstEmptyLine)
            if (!keep(QStringList{QString()}))
                break;
        if (full) {
            full->add(emptyLines > 0 ? firstEmptyLine : line, emptyLines + 1);
            emptyLines = 0;
            continue;
        }
        if (!keep(std::move(fields))) {
            full->add(line);
            continue;
        }
        // The row is kept with its first MaxColumns fields; this note only records that more were
        // cut off.
        if (record.fields > SpreadsheetText::MaxColumns)
            notes.fieldsPastLastColumn.add(line);
    }

    out.nrows = int(rows.size());
    out.ncolumns = int(width);
    // In out.data the cell at row r and column c sits at r * ncolumns + c.
    out.data.reserve(qsizetype(out.nrows) * out.ncolumns);
    for (QStringList &row : rows) {
        const qsizetype filled = row.size();
        out.data.append(std::move(row));
        for (qsizetype k = filled; k < width; ++k)
            out.data.append(QString());
    }
}

Separator GuessSpreadsheetSeparator(const QString &text)
{
    constexpr int sampleLines = 200;
    struct Tally
    {
        Separator separator;
        qsizetype found = 0;  // separators outside quotes
        qsizetype fields = 0; // fields of every line when they agree, else 0
    };
    // Counts found tie to the first: the comma, then the tab, then the semicolon.
    std::array<Tally, 4> tallies{{{Separator::Comma}, {Separator::Tab}, {Separator::Semicolon}, {Separator::Blank}}};
    for (Tally &tally : tallies) {
        // Each candidate reads the text afresh with its own separator, so quoted fields holding
        // that separator do not split.
        RecordReader reader(withoutByteOrderMark(text), SeparatorChar(tally.separator));
        bool agree = true;
        // The limit of 200 counts records, empty ones included, although empty ones add nothing to
        // the tallies.
        for (int line = 0; line < sampleLines && !reader.atEnd(); ++line) {
            const RecordReader::Record record = reader.read(nullptr, 0);
            if (record.emptyLine)
                continue;
            // A record of n fields has n - 1 separators outside quotes.
            tally.found += record.fields - 1;
            if (tally.fields == 0)
                tally.fields = record.fields;
            agree = agree && tally.fields == record.fields;
        }
        // A separator agrees only when every non-empty sampled line shares the same field count
        // and that count is at least two.
        if (!agree || tally.fields < 2)
            tally.fields = 0;
    }
    const auto marks = tallies.begin() + 3; // the comma, tab and semicolon
    // When none of the comma, tab and semicolon occurs, a blank is chosen only if it splits some
    // line. Text with no separators at all reads as one comma-separated column.
    if (std::all_of(tallies.begin(), marks, [](const Tally &tally) { return tally.found == 0; }))
        return tallies[3].found > 0 ? Separator::Blank : Separator::Comma;
    // Agreeing lines tie most often when text fields hold another mark: a tab
    // file keeps commas unquoted, and a semicolon file decimal commas.
    const auto rank = [](const Tally &tally) { return tally.separator == Separator::Tab ? 2 : tally.separator == Separator::Semicolon ? 1 : 0; };
    // Agreeing beats not agreeing, and a higher shared count beats a lower one. Equal shared
    // counts go by rank, and two non-agreeing separators go by how often they were found.
    // max_element keeps the first of equals. For the lines a,b;c and d,e;f, the comma and the
    // semicolon both agree at 2 fields, and the semicolon wins by rank.
    const auto best = std::max_element(tallies.begin(), marks, [&rank](const Tally &a, const Tally &b) {
        if (a.fields != b.fields)
            return a.fields < b.fields;
        if (a.fields > 0)
            return rank(a) < rank(b);
        return a.found < b.found;
    });
    return best->separator;
}

QString SpreadsheetField(const QString &text, QChar separator)
{
    // Leading or trailing blanks and tabs are quoted as well. For say "hi" with a comma separator
    // this gives "say ""hi""".
    const bool needsQuotes = text.contains(separator) || text.contains(Quote) || text.contains(u'\r')
                             || text.contains(u'\n') || text.startsWith(u' ') || text.endsWith(u' ')
                             || text.startsWith(u'\t') || text.endsWith(u'\t');
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(Quote, QStringLiteral("\"\""));
    return Quote + quoted + Quote;
}
