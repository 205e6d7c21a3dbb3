/*
 * Works out which series the first one or two cells of a column start, and gives the values that
 * follow them. The constructor tries readers in a fixed order: dates, then numbers, then month or
 * weekday names, then text ending in digits. The first reader that accepts every seed sets kind_
 * and the fields of that kind; if none does, the cells repeat. valueAt() computes any place
 * directly from the start, the step and the index, and continuation() and problem() build on it. A
 * rejected step or an overflow is kept in error_, and problem() reports it.
 */
#include "core/table/FillSeries.h"

#include <QRegularExpression>
#include <QtNumeric>
#include <algorithm>
#include <optional>

namespace {

// Digits a number may have: a series of 32,767 steps then stays within 64 bits.
constexpr int kMaxDigits = 14;

// Texts that problem() returns. kNotANumber and kNotWhole are set when a typed step is rejected;
// kTooLarge is set when a value leaves 64 bits.
const QString kNotANumber = QStringLiteral("The step must be a number, such as 1, -2 or 0.5.");
const QString kNotWhole = QStringLiteral("Dates, names and numbered text step by whole numbers, such as 1 or -2.");
const QString kTooLarge = QStringLiteral("The values of this series grow too large for a cell.");

// A number read from a cell and held exactly: "-1.25" gives units -125, decimals 2, integerDigits
// 1 and point '.'.
struct Decimal
{
    qint64 units = 0; // the number times 10^decimals
    int decimals = 0;
    int integerDigits = 0;
    // True for a padded integer part such as "007" (more than one digit, the first a zero); a lone
    // "0" is not padded.
    bool leadingZero = false;
    // The decimal mark as written; null when the number has none.
    QChar point;
};

// Accepts only an optional sign, then digits, then optionally one mark followed by digits, so
// "5.", ".5", grouping separators and exponents are rejected. A '.' is always accepted. More than
// kMaxDigits digits in all are refused, so units always fits.
std::optional<Decimal> readDecimal(const QString &text, const QLocale &locale)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d+)(?:([.,])(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString point = match.captured(3);
    // A comma is a decimal mark only where the locale writes one.
    if (point == QLatin1String(",") && locale.decimalPoint() != point)
        return std::nullopt;
    const QString whole = match.captured(2);
    const QString fraction = match.captured(4);
    if (whole.size() + fraction.size() > kMaxDigits)
        return std::nullopt;
    Decimal number;
    // The digits are joined without the mark: "12.05" gives 1205.
    number.units = (whole + fraction).toLongLong();
    if (match.captured(1) == QLatin1String("-"))
        number.units = -number.units;
    number.decimals = int(fraction.size());
    number.integerDigits = int(whole.size());
    number.leadingZero = whole.size() > 1 && whole.startsWith(u'0');
    if (!point.isEmpty())
        number.point = point.front();
    return number;
}

// The units of `number` counted at a finer number of decimals; false on overflow.
bool rescaled(const Decimal &number, int decimals, qint64 &units)
{
    // Adds one factor of ten for each missing decimal: 0.5 (units 5, decimals 1) at 3 decimals
    // becomes 500. Asking for fewer decimals than the number has leaves it unchanged.
    units = number.units;
    for (int d = number.decimals; d < decimals; ++d)
        if (qMulOverflow(units, qint64(10), &units))
            return false;
    return true;
}

// Writes units back as text. -125 with 2 decimals and width 1 gives "-1.25"; 7 with 0 decimals and
// width 3 gives "007". The fraction is padded, so 105 at 2 decimals shows "1.05".
QString formatNumber(qint64 units, int decimals, int integerWidth, QChar point)
{
    const bool negative = units < 0;
    // Seeds hold at most kMaxDigits digits, so the magnitude never overflows here.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    quint64 scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / scale).rightJustified(integerWidth, u'0');
    if (decimals > 0) {
        text += point;
        text += QString::number(magnitude % scale).rightJustified(decimals, u'0');
    }
    return text;
}

// Gives a remainder in [0, divisor) for a positive divisor, so backward steps wrap: -1 modulo 12
// gives 11, the last month.
qint64 positiveModulo(qint64 value, qint64 divisor)
{
    const qint64 rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One way of writing dates that a cell may use.
struct DateForm
{
    QLocale locale;
    QString format;
};

// The forms are tried in this order, and the first that reads every seed wins. First come ISO
// dates, then the locale's short date, then written-out names in the locale. A locale that is not
// English also gets the same name forms in US English.
std::vector<DateForm> dateForms(const QLocale &locale)
{
    std::vector<DateForm> forms;
    forms.push_back({QLocale::c(), QStringLiteral("yyyy-MM-dd")});
    forms.push_back({locale, locale.dateFormat(QLocale::ShortFormat)});
    std::vector<QLocale> nameLocales{locale};
    if (locale.language() != QLocale::English)
        nameLocales.emplace_back(QLocale::English, QLocale::UnitedStates);
    for (const QLocale &names : nameLocales)
        for (const char *format : {"d MMM yyyy", "d MMMM yyyy", "MMMM d, yyyy", "MMM d, yyyy", "d MMM", "dd MMM",
                                   "d MMMM", "dd MMMM", "MMMM d", "MMM d"})
            forms.push_back({names, QString::fromLatin1(format)});
    return forms;
}

bool hasYear(const QString &format)
{
    return format.contains(u'y');
}

// True only for "yy" without "yyyy": "dd/MM/yy" gives true, "yyyy-MM-dd" gives false.
bool hasTwoDigitYear(const QString &format)
{
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

// The date a cell holds in this form, or an invalid date when the cell is not
// written exactly so (the same padding, the same names).
QDate readDate(const QString &text, const DateForm &form, int yearWithout)
{
    QDate date;
    if (hasYear(form.format)) {
        date = form.locale.toDate(text, form.format);
        // Two-digit years are read as this century's.
        if (date.isValid() && hasTwoDigitYear(form.format) && date.year() < 2000)
            date = date.addYears(100);
    } else {
        // A form without a year is read with yearWithout appended, so "29 Feb" reads only when
        // that year is a leap year.
        date = form.locale.toDate(text + u' ' + QString::number(yearWithout),
                                  form.format + QStringLiteral(" yyyy"));
    }
    // Writing the date back must give the exact text. "1 Jan" is refused by "dd MMM", which writes
    // "01 Jan", so each seed matches only the form it is written in.
    if (!date.isValid() || form.locale.toString(date, form.format) != text)
        return QDate();
    return date;
}

// Month and weekday name lists of a locale, as they may be written.
std::vector<std::pair<SeriesKind, QStringList>> nameLists(const QLocale &locale)
{
    // Long names come before short ones, and within each locale months come before weekdays.
    // Standalone forms are added only where they differ from the ordinary ones. readNames takes
    // the first list that holds every seed.
    std::vector<std::pair<SeriesKind, QStringList>> lists;
    std::vector<QLocale> locales{locale};
    if (locale.language() != QLocale::English)
        locales.emplace_back(QLocale::English, QLocale::UnitedStates);
    for (const QLocale &l : locales) {
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            QStringList months, standaloneMonths, days, standaloneDays;
            for (int m = 1; m <= 12; ++m) {
                months << l.monthName(m, type);
                standaloneMonths << l.standaloneMonthName(m, type);
            }
            for (int d = 1; d <= 7; ++d) {
                // Qt numbers weekdays from 1 for Monday, so index 0 of a weekday list is Monday.
                days << l.dayName(d, type);
                standaloneDays << l.standaloneDayName(d, type);
            }
            lists.emplace_back(SeriesKind::MonthName, months);
            if (standaloneMonths != months)
                lists.emplace_back(SeriesKind::MonthName, standaloneMonths);
            lists.emplace_back(SeriesKind::WeekdayName, days);
            if (standaloneDays != days)
                lists.emplace_back(SeriesKind::WeekdayName, standaloneDays);
        }
    }
    return lists;
}

// Finds the first case-insensitive match, so "JAN" and "jan" both find "Jan"; returns -1 when the
// name is absent.
qint64 indexIn(const QStringList &list, const QString &name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (sameText(list.at(i), name))
            return i;
    return -1;
}

} // namespace

SeriesFill::SeriesFill(const QStringList &seeds, const SeriesSettings &settings)
    : seeds_(seeds.mid(0, 2))
    , locale_(settings.locale)
{
    const QString typedStep = settings.step.trimmed();
    // With no cells there is one empty seed, so the series repeats an empty value and the modulo
    // in valueAt() never divides by zero.
    if (seeds_.isEmpty()) {
        seeds_ << QString();
        return;
    }
    // A typed step goes on from the first cell alone.
    if (!typedStep.isEmpty())
        seeds_ = seeds_.mid(0, 1);
    if (read(settings, typedStep))
        return;
    // For example, "Jan" then "x": the pair reads as nothing, but "Jan" alone reads as a month.
    // seedCount() then becomes 1 and the series starts again at the second cell.
    if (seeds_.size() > 1) {
        // A second cell that breaks what the first starts is written over.
        const QStringList pair = seeds_;
        seeds_ = pair.mid(0, 1);
        if (read(settings, typedStep))
            return;
        // Neither the pair nor the first cell alone starts a series, so both are kept and repeated
        // in turn.
        seeds_ = pair;
    }
    kind_ = SeriesKind::Repeat;
    if (!typedStep.isEmpty())
        error_ = QStringLiteral("These cells do not start a series that a step can continue.");
}

// This order decides ambiguous cells. "-12" would also fit numbered text with prefix "-", and
// "1.5" with prefix "1.", but numbers are tried first. "Jan 5" is read as a date before it could
// be numbered text.
bool SeriesFill::read(const SeriesSettings &settings, const QString &typedStep)
{
    return readDates(settings, typedStep) || readNumbers(typedStep) || readNames(settings, typedStep)
           || readNumberedText(typedStep);
}

// Accepts one to nine digits with an optional sign. On failure, step keeps its earlier value and
// error_ is set; callers ignore the result, so the kind stands and problem() reports the step.
bool SeriesFill::wholeStep(const QString &typedStep, qint64 &step)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,9}$"));
    if (!whole.match(typedStep).hasMatch()) {
        error_ = kNotWhole;
        return false;
    }
    step = typedStep.toLongLong();
    return true;
}

// Every seed must read as a decimal. Once they all do, the kind is Number even when the typed step
// is rejected, so no later reader is tried.
bool SeriesFill::readNumbers(const QString &typedStep)
{
    const QLocale &locale = locale_;
    std::vector<Decimal> numbers;
    for (const QString &seed : std::as_const(seeds_)) {
        const std::optional<Decimal> number = readDecimal(seed, locale);
        if (!number)
            return false;
        numbers.push_back(*number);
    }
    kind_ = SeriesKind::Number;
    std::optional<Decimal> typed;
    if (!typedStep.isEmpty()) {
        typed = readDecimal(typedStep, locale);
        if (!typed) {
            error_ = kNotANumber;
            return true;
        }
    }
    // All values share the largest number of decimals among the seeds and the typed step. Seeds
    // "1" and "1.25" give 2 decimals, so the series continues 1.50, 1.75.
    decimals_ = 0;
    for (const Decimal &number : numbers)
        decimals_ = std::max(decimals_, number.decimals);
    if (typed)
        decimals_ = std::max(decimals_, typed->decimals);
    // The mark comes from the first seed that has one. The typed step's mark is used only when
    // decimals are needed and the first seed wrote none.
    point_ = u'.';
    for (const Decimal &number : numbers)
        if (!number.point.isNull()) {
            point_ = number.point;
            break;
        }
    if (typed && !typed->point.isNull() && decimals_ > 0 && numbers.front().point.isNull())
        point_ = typed->point;
    // Padding follows the first seed alone: "007" keeps three integer digits.
    integerWidth_ = numbers.front().leadingZero ? numbers.front().integerDigits : 1;

    // Each value is first brought to decimals_, so the step is a whole count of the last decimal:
    // seeds 0.5 and 0.75 give start 50 and step 25.
    qint64 second = 0;
    if (!rescaled(numbers.front(), decimals_, start_)
        || (numbers.size() > 1 && !rescaled(numbers[1], decimals_, second))
        || (typed && !rescaled(*typed, decimals_, step_))) {
        error_ = kTooLarge;
        return true;
    }
    // Without a typed step, the step is the difference of the two seeds. A single seed steps by
    // one whole unit (10^decimals_ units), so "0.5" alone continues 1.5.
    if (!typed) {
        if (numbers.size() > 1) {
            if (qSubOverflow(second, start_, &step_))
                error_ = kTooLarge;
        } else if (!rescaled(Decimal{1, 0, 1, false, QChar()}, decimals_, step_))
            error_ = kTooLarge;
    }
    return true;
}

bool SeriesFill::readDates(const SeriesSettings &settings, const QString &typedStep)
{
    // One form must read every seed; seeds written in different forms fall through to the next
    // reader.
    for (const DateForm &form : dateForms(settings.locale)) {
        if (form.format.isEmpty())
            continue;
        std::vector<QDate> dates;
        for (const QString &seed : std::as_const(seeds_)) {
            const QDate date = readDate(seed, form, settings.yearOfDatesWithoutYear);
            if (!date.isValid())
                break;
            dates.push_back(date);
        }
        // A seed that fails to read ends the loop early, so a count short of seeds_ means this
        // form fails.
        if (dates.size() != size_t(seeds_.size()))
            continue;
        kind_ = SeriesKind::Date;
        dateLocale_ = form.locale;
        dateFormat_ = form.format;
        firstDate_ = dates.front();
        // What the first two cells show.
        unit_ = DateUnit::Day;
        step_ = 1;
        if (dates.size() > 1) {
            QDate second = dates[1];
            // "31 Dec" then "1 Jan": the second is in the next year.
            if (!hasYear(form.format) && second < firstDate_)
                second = second.addYears(1);
            // Cells on the same day of the month, a whole number of months apart, step by months
            // (15 Jan, 15 Mar: two months). Otherwise a multiple of seven days steps by weeks (1
            // Jan, 15 Jan: two weeks), and anything else steps by days. 31 Jan then 28 Feb is 28
            // days, so four weeks; the same date twice gives a step of 0.
            const qint64 months = (second.year() - firstDate_.year()) * 12 + second.month() - firstDate_.month();
            const qint64 days = firstDate_.daysTo(second);
            if (second.day() == firstDate_.day() && months != 0) {
                unit_ = DateUnit::Month;
                step_ = months;
            } else if (days != 0 && days % 7 == 0) {
                unit_ = DateUnit::Week;
                step_ = days / 7;
            } else {
                step_ = days;
            }
        }
        // A unit chosen in the settings that differs from the cells' unit replaces their step with
        // 1. For example, two cells a week apart with Month chosen step one month from the first
        // cell.
        const bool unitChanged = settings.dateUnit && *settings.dateUnit != unit_;
        if (unitChanged) {
            unit_ = *settings.dateUnit;
            step_ = 1;
        }
        // A typed step replaces the count but keeps the unit.
        if (!typedStep.isEmpty())
            wholeStep(typedStep, step_);
        // A series of another step than the cells show goes on from the first alone.
        if (unitChanged)
            seeds_ = seeds_.mid(0, 1);
        return true;
    }
    return false;
}

bool SeriesFill::readNames(const SeriesSettings &settings, const QString &typedStep)
{
    // A list is taken only when it holds every seed.
    for (const auto &[kind, list] : nameLists(settings.locale)) {
        std::vector<qint64> places;
        for (const QString &seed : std::as_const(seeds_))
            places.push_back(indexIn(list, seed));
        if (std::find(places.begin(), places.end(), qint64(-1)) != places.end())
            continue;
        kind_ = kind;
        names_ = list;
        firstName_ = int(places.front());
        // The step is the distance in the list and may be negative: "Wed" then "Mon" gives -2,
        // which valueAt() wraps with positiveModulo.
        step_ = places.size() > 1 ? places[1] - places[0] : 1;
        const QString &first = seeds_.front();
        // The case of the first seed is kept: "JAN" writes upper case and "jan" lower case. Mixed
        // case such as "Jan" writes names as the list has them.
        if (first == first.toUpper() && first != first.toLower())
            case_ = Case::Upper;
        else if (first == first.toLower() && first != first.toUpper())
            case_ = Case::Lower;
        if (!typedStep.isEmpty())
            wholeStep(typedStep, step_);
        return true;
    }
    return false;
}

bool SeriesFill::readNumberedText(const QString &typedStep)
{
    // The greedy prefix ends at the last non-digit, so the digits are the whole trailing run. A
    // run longer than 14 digits gives no match.
    static const QRegularExpression pattern(QStringLiteral("^(.*\\D)(\\d{1,14})$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    std::vector<QRegularExpressionMatch> matches;
    for (const QString &seed : std::as_const(seeds_)) {
        const QRegularExpressionMatch match = pattern.match(seed);
        // Every seed must share the first seed's prefix exactly, case included.
        if (!match.hasMatch() || match.captured(1) != pattern.match(seeds_.front()).captured(1))
            return false;
        matches.push_back(match);
    }
    kind_ = SeriesKind::NumberedText;
    prefix_ = matches.front().captured(1);
    const QString digits = matches.front().captured(2);
    // Padding follows the first seed: "Item 09" continues "Item 10", "Item 11".
    integerWidth_ = digits.size() > 1 && digits.startsWith(u'0') ? int(digits.size()) : 1;
    start_ = digits.toLongLong();
    // Two seeds give their difference as the step: "Day 1" then "Day 3" continues "Day 5".
    step_ = matches.size() > 1 ? matches[1].captured(2).toLongLong() - start_ : 1;
    if (!typedStep.isEmpty())
        wholeStep(typedStep, step_);
    return true;
}

// Each value comes straight from the first value plus step times index. No value depends on an
// earlier one, so any index can be asked for.
QString SeriesFill::valueAt(qint64 index) const
{
    switch (kind_) {
    case SeriesKind::Number:
    case SeriesKind::NumberedText: {
        qint64 offset = 0;
        qint64 value = 0;
        // Empty text marks a value that leaves 64 bits; problem() looks for it.
        if (qMulOverflow(step_, index, &offset) || qAddOverflow(start_, offset, &value))
            return QString();
        if (kind_ == SeriesKind::Number)
            return formatNumber(value, decimals_, integerWidth_, point_);
        return prefix_ + formatNumber(value, 0, integerWidth_, point_);
    }
    case SeriesKind::Date: {
        QDate date;
        switch (unit_) {
        case DateUnit::Day:
            date = firstDate_.addDays(step_ * index);
            break;
        case DateUnit::Week:
            date = firstDate_.addDays(7 * step_ * index);
            break;
        case DateUnit::Month:
            // The month count is clamped to ±1,000,000 because addMonths takes an int.
            date = firstDate_.addMonths(int(std::clamp<qint64>(step_ * index, -1000000, 1000000)));
            break;
        }
        return dateLocale_.toString(date, dateFormat_);
    }
    case SeriesKind::MonthName:
    case SeriesKind::WeekdayName: {
        // Wraps around the list in either direction: "Nov" stepping by 1 gives "Dec", "Jan",
        // "Feb".
        const QString &name = names_.at(positiveModulo(firstName_ + step_ * index, names_.size()));
        switch (case_) {
        case Case::Upper:
            return name.toUpper();
        case Case::Lower:
            return name.toLower();
        case Case::AsListed:
            return name;
        }
        return name;
    }
    case SeriesKind::Repeat:
        break;
    }
    // Repeat cycles through the kept seeds: with "a", "b", index 2 gives "a" and index 3 gives
    // "b".
    return seeds_.at(positiveModulo(index, seeds_.size()));
}

QString SeriesFill::problem(int count) const
{
    // An error found while reading comes first. A count of zero or less, or a repeat, has nothing
    // further to check.
    if (!error_.isEmpty() || kind_ == SeriesKind::Repeat || count <= 0)
        return error_;
    // Every series but names runs one way, so its last value is the one that overflows.
    if (valueAt(seedCount() + count - 1).isEmpty())
        return kTooLarge;
    return QString();
}

// Values start after the seeds, at index seedCount(); a count of zero or less gives an empty list.
QStringList SeriesFill::continuation(int count) const
{
    QStringList values;
    values.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        values << valueAt(seedCount() + i);
    return values;
}
