#include "core/import/DelimitedText.h"

#include <QStringDecoder>
#include <QStringView>
#include <algorithm>

namespace {

constexpr QChar CarriageReturn(u'\r');

// The line that starts at 'from', without its carriage return; 'next' is
// where the following line starts (past the end when there is none).
QStringView lineAt(QStringView text, qsizetype from, qsizetype &next)
{
    qsizetype end = text.indexOf(CarriageReturn, from);
    if (end < 0)
        end = text.size();
    next = end + 1;
    return text.mid(from, end - from);
}

void growTo(QStringList &data, qsizetype size)
{
    if (data.size() < size)
        data.resize(size);
}

} // namespace

QChar SeparatorChar(Separator separator)
{
    switch (separator) {
    case Separator::Tab:
        return u'\t';
    case Separator::Blank:
        return u' ';
    case Separator::Semicolon:
        return u';';
    case Separator::Comma:
        break;
    }
    return u',';
}

Separator GuessSeparator(const QString &text)
{
    // Field counts as if the whole text were split at each character.
    const qsizetype commas = text.count(u',') + 1;
    const qsizetype tabs = text.count(u'\t') + 1;
    const qsizetype blanks = text.count(u' ') + 1;
    if (commas == 1 && tabs == 1 && blanks > 1)
        return Separator::Blank;
    if (commas < tabs)
        return Separator::Tab;
    return Separator::Comma;
}

void SplitDelimited(const QString &text, Separator separator, bool hasHeaders, DataSet &out, LeftOut *leftOut)
{
    out.nrows = 0;
    out.ncolumns = 0;
    out.data.clear();
    out.hasHeaders = hasHeaders;

    const QChar sep = SeparatorChar(separator);
    const QStringView all(text);
    const auto holdsText = [sep](QStringView rest) {
        return std::any_of(rest.begin(), rest.end(), [sep](QChar c) { return c != sep; });
    };
    qsizetype lineStart = 0;
    int i = 1;
    bool endedAtEmptyLine = false;
    // Only the lines and fields that can be imported are split; the rest is
    // only looked at to say what was left out.
    for (; i <= DelimitedText::MaxLines && lineStart <= all.size(); ++i) {
        qsizetype nextLine = 0;
        const QStringView line = lineAt(all, lineStart, nextLine);
        if (line.isEmpty()) {
            endedAtEmptyLine = true;
            lineStart = nextLine;
            break;
        }
        const int r = out.nrows++;
        qsizetype fieldStart = 0;
        bool extraFields = false;
        int j = 1;
        for (; j <= DelimitedText::MaxFields && fieldStart <= line.size(); ++j) {
            qsizetype fieldEnd = line.indexOf(sep, fieldStart);
            if (fieldEnd < 0)
                fieldEnd = line.size();
            const QStringView field = line.mid(fieldStart, fieldEnd - fieldStart);
            if (field.isEmpty()) {
                if (leftOut && holdsText(line.mid(fieldStart)))
                    leftOut->fieldsAfterEmptyField.add(i);
                break;
            }
            if (i == 1)
                out.ncolumns = std::max(out.ncolumns, j);
            if (j <= out.ncolumns) {
                growTo(out.data, qsizetype(out.nrows) * out.ncolumns);
                out.data[qsizetype(r) * out.ncolumns + (j - 1)] = field.toString();
            } else {
                extraFields = true;
            }
            fieldStart = fieldEnd + 1;
        }
        if (leftOut) {
            if (extraFields)
                leftOut->fieldsPastFirstLine.add(i);
            if (j > DelimitedText::MaxFields && fieldStart <= line.size() && holdsText(line.mid(fieldStart)))
                leftOut->fieldsPastReadLimit.add(i);
        }
        lineStart = nextLine;
    }
    growTo(out.data, qsizetype(out.nrows) * out.ncolumns);

    if (!leftOut)
        return;
    // Line i (when the data ended at an empty line, i + 1) is the first not read.
    LeftOutCount &unread = endedAtEmptyLine ? leftOut->linesAfterEmptyLine : leftOut->linesPastReadLimit;
    for (qsizetype number = endedAtEmptyLine ? i + 1 : i; lineStart <= all.size(); ++number) {
        qsizetype nextLine = 0;
        if (!lineAt(all, lineStart, nextLine).isEmpty())
            unread.add(number);
        lineStart = nextLine;
    }
}

QString NormaliseLineEnds(const QString &text)
{
    if (!text.contains(u'\n'))
        return text;
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
            result.append(CarriageReturn);
            ++i;
        } else if (c == u'\n') {
            result.append(CarriageReturn);
        } else {
            result.append(c);
        }
    }
    return result;
}

void DropIncompleteUtf8Tail(QByteArray &bytes)
{
    // Look back at most three bytes for the lead byte of the last sequence.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            bytes.chop(back);
        return;
    }
}

QString DecodeDataFile(const QByteArray &bytes)
{
    // Text saved as UTF-16 or UTF-32 (a spreadsheet's "Unicode text") says so in its first bytes.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
        marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    // Stateless, so that a sequence cut off at the end counts as invalid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}
