/*
 * Checks how SeriesFill continues a column from its first cells, given SeriesSettings made of a
 * locale, an optional typed step, an optional date unit and a year for dates written without one.
 * Each case builds a SeriesFill from seed texts and asks three things: the kind it recognised, the
 * problem text for a given count (empty when the fill can go ahead), and the continuation of that
 * many cells. The table-driven slot covers numbers, dates, month and weekday names, numbered text
 * and repeats. The other slots check a leap year, long runs of tenths, a typed step overriding
 * later seeds, and steps that must be explained as unusable.
 */
#include "core/table/FillSeries.h"

#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(SeriesKind)
Q_DECLARE_METATYPE(std::optional<DateUnit>)

namespace {

// An empty step means no typed step and an empty unit means the series steps as the seeds show;
// the default year 2027 is a common year, so seeds without a year have no 29 February.
SeriesSettings settingsFor(const QLocale &locale, const QString &step = QString(),
                           std::optional<DateUnit> unit = std::nullopt, int year = 2027)
{
    SeriesSettings settings;
    settings.locale = locale;
    settings.step = step;
    settings.dateUnit = unit;
    settings.yearOfDatesWithoutYear = year;
    return settings;
}

// The locale is fixed to English in the United States so no case depends on the machine's own
// locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

class FillSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void continuesWhatTheFirstCellsStart_data()
    {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("step");
        QTest::addColumn<std::optional<DateUnit>>("unit");
        QTest::addColumn<SeriesKind>("kind");
        QTest::addColumn<QStringList>("next");
        // An empty optional: no date unit is chosen, so dates step by whatever the seeds show.
        const std::optional<DateUnit> asShown;
        const QLocale french(QLocale::French, QLocale::France);
        const QLocale german(QLocale::German, QLocale::Germany);
        // Streams each value in the same order as the addColumn calls above, which QFETCH relies
        // on by name and type.
        auto row = [&](const char *tag, QStringList seeds, QLocale locale, QString step,
                       std::optional<DateUnit> unit, SeriesKind kind, QStringList next) {
            QTest::newRow(tag) << seeds << locale << step << unit << kind << next;
        };
        row("whole numbers", {"1", "2"}, kEnglish, "", asShown, SeriesKind::Number, {"3", "4", "5"});
        row("one number counts by one", {"0.5"}, kEnglish, "", asShown, SeriesKind::Number, {"1.5", "2.5"});
        row("typed step keeps decimals", {"0.5"}, kEnglish, "0.5", asShown, SeriesKind::Number, {"1.0", "1.5"});
        // Two seeds give the step from their difference: 7 - 10 = -3, so 4, 1, -2, -5, going on
        // past zero.
        row("falling below zero", {"10", "7"}, kEnglish, "", asShown, SeriesKind::Number, {"4", "1", "-2", "-5"});
        // The width of three digits is kept, so 9 + 1 is written 010.
        row("leading zeros kept", {"007"}, kEnglish, "", asShown, SeriesKind::Number, {"008", "009", "010"});
        // The step 0.25 and the two decimals come from the second seed, so even whole values keep
        // two places: 1.50, then 2.00.
        row("more decimals in the second", {"1", "1.25"}, kEnglish, "", asShown, SeriesKind::Number,
            {"1.50", "1.75", "2.00"});
        row("decimal comma where the locale writes one", {"1,5"}, german, "0,5", asShown, SeriesKind::Number,
            {"2,0", "2,5"});
        row("ISO dates", {"2027-12-30"}, kEnglish, "", asShown, SeriesKind::Date,
            {"2027-12-31", "2028-01-01"});
        row("day and short month", {"30 Dec"}, kEnglish, "", asShown, SeriesKind::Date, {"31 Dec", "1 Jan"});
        row("month and day", {"January 30"}, kEnglish, "", asShown, SeriesKind::Date,
            {"January 31", "February 1"});
        row("weeks from two cells", {"1 Jan", "8 Jan"}, kEnglish, "", asShown, SeriesKind::Date,
            {"15 Jan", "22 Jan"});
        row("months from two cells", {"1 Jan", "1 Feb"}, kEnglish, "", asShown, SeriesKind::Date,
            {"1 Mar", "1 Apr"});
        // Each month is counted from the first seed's day: February 2027 has no 31st and gives 28,
        // yet March goes back to 31, not to 28.
        row("by month from the 31st", {"2027-01-31"}, kEnglish, "", DateUnit::Month, SeriesKind::Date,
            {"2027-02-28", "2027-03-31", "2027-04-30"});
        row("two weeks typed", {"2027-01-01"}, kEnglish, "2", DateUnit::Week, SeriesKind::Date,
            {"2027-01-15", "2027-01-29"});
        // Without a year, 31 Dec to 1 Jan reads as a step of one day across the year's end, not as
        // going backwards.
        row("across the year without a year", {"31 Dec", "1 Jan"}, kEnglish, "", asShown, SeriesKind::Date,
            {"2 Jan", "3 Jan"});
        row("the locale's short date", {"31/12/2027"}, french, "", asShown, SeriesKind::Date,
            {"01/01/2028", "02/01/2028"});
        // 2028 is a leap year, so the two-digit year 28 gives 29.02.28 before March.
        row("the locale's two-digit year", {"28.02.28"}, german, "", asShown, SeriesKind::Date,
            {"29.02.28", "01.03.28"});
        row("month names", {"November"}, kEnglish, "", asShown, SeriesKind::MonthName,
            {"December", "January", "February"});
        row("short month names, two cells", {"Dec", "Feb"}, kEnglish, "", asShown, SeriesKind::MonthName,
            {"Apr", "Jun"});
        row("month names in the locale", {"décembre"}, french, "", asShown, SeriesKind::MonthName,
            {"janvier", "février"});
        row("month names in English in another locale", {"December"}, french, "", asShown,
            SeriesKind::MonthName, {"January", "February"});
        row("weekdays", {"Saturday"}, kEnglish, "", asShown, SeriesKind::WeekdayName, {"Sunday", "Monday"});
        row("weekdays in capitals", {"FRI"}, kEnglish, "", asShown, SeriesKind::WeekdayName, {"SAT", "SUN"});
        row("weekdays backwards", {"Tue"}, kEnglish, "-1", asShown, SeriesKind::WeekdayName, {"Mon", "Sun"});
        row("numbered text", {"Day 1"}, kEnglish, "", asShown, SeriesKind::NumberedText, {"Day 2", "Day 3"});
        row("numbered text, padded, two cells", {"Week 08", "Week 10"}, kEnglish, "", asShown,
            SeriesKind::NumberedText, {"Week 12", "Week 14"});
        // Texts with no series between them repeat as a cycle of all the seeds.
        row("texts that start no series repeat", {"Aries", "Taurus"}, kEnglish, "", asShown, SeriesKind::Repeat,
            {"Aries", "Taurus", "Aries"});
        // The second seed is not a date, so the series steps by one day from the first seed alone
        // and its cell is written over.
        row("a second cell that breaks the series is overwritten", {"2027-01-31", "old"}, kEnglish, "", asShown,
            SeriesKind::Date, {"2027-02-01", "2027-02-02"});
        row("plain text repeats", {"Aries"}, kEnglish, "", asShown, SeriesKind::Repeat, {"Aries", "Aries"});
    }

    void continuesWhatTheFirstCellsStart()
    {
        QFETCH(QStringList, seeds);
        QFETCH(QLocale, locale);
        QFETCH(QString, step);
        QFETCH(std::optional<DateUnit>, unit);
        QFETCH(SeriesKind, kind);
        QFETCH(QStringList, next);
        // The count passed to problem and continuation is the number of cells still to fill after
        // the seeds.
        const SeriesFill series(seeds, settingsFor(locale, step, unit));
        QCOMPARE(series.kind(), kind);
        QCOMPARE(series.problem(int(next.size())), QString());
        QCOMPARE(series.continuation(int(next.size())), next);
    }

    void aYearOfDatesAcrossALeapDay()
    {
        const SeriesFill series({"2028-01-01"}, settingsFor(kEnglish));
        // The continuation starts the day after the seed: index 0 is 2 January, so index 57 is day
        // 59, which is 31 + 28 = 28 February, and index 364 is day 366, the leap year's 31
        // December.
        const QStringList year = series.continuation(365);
        QCOMPARE(year.at(57), QStringLiteral("2028-02-28")); // the 59th day
        QCOMPARE(year.at(58), QStringLiteral("2028-02-29"));
        QCOMPARE(year.at(59), QStringLiteral("2028-03-01"));
        QCOMPARE(year.last(), QStringLiteral("2028-12-31"));

        // Without a year, the leap day is there only in a leap year.
        const SeriesFill leap({"28 Feb"}, settingsFor(kEnglish, "", std::nullopt, 2028));
        // With year 2028 the yearless 28 Feb is followed by 29 Feb; with 2027 it goes straight to
        // 1 Mar.
        QCOMPARE(leap.continuation(2), QStringList({"29 Feb", "1 Mar"}));
        const SeriesFill common({"28 Feb"}, settingsFor(kEnglish, "", std::nullopt, 2027));
        QCOMPARE(common.continuation(2), QStringList({"1 Mar", "2 Mar"}));
    }

    void tenthsNeverDrift()
    {
        // Index i must read exactly (i + 2) tenths: index 0 is 0.2 and the last of 10000 is
        // 1000.1, which only holds if no rounding error accumulates from adding 0.1 over and over.
        const SeriesFill series({"0", "0.1"}, settingsFor(kEnglish));
        const QStringList values = series.continuation(10000);
        for (int i = 0; i < values.size(); ++i) {
            const int tenths = i + 2;
            QCOMPARE(values.at(i), QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
        }
        const SeriesFill typed({"1"}, settingsFor(kEnglish, "0.1"));
        // Thirty typed steps of 0.1 from 1 give 4.0, keeping the step's one decimal.
        QCOMPARE(typed.continuation(30).last(), QStringLiteral("4.0"));
    }

    void aTypedStepStartsFromTheFirstCell()
    {
        // With a typed step only the first cell counts as a seed, so 5 is written over by 3 and
        // followed by 5.
        const SeriesFill series({"1", "5"}, settingsFor(kEnglish, "2"));
        QCOMPARE(series.seedCount(), 1);
        QCOMPARE(series.continuation(2), QStringList({"3", "5"}));
        // A chosen unit also makes only the first cell a seed: the week between 1 Jan and 8 Jan is
        // ignored and the series steps by month.
        const SeriesFill byMonth({"1 Jan", "8 Jan"}, settingsFor(kEnglish, "", DateUnit::Month));
        QCOMPARE(byMonth.seedCount(), 1);
        QCOMPARE(byMonth.continuation(2), QStringList({"1 Feb", "1 Mar"}));
    }

    void stepsThatCannotBeUsedAreExplained_data()
    {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<QString>("step");
        QTest::newRow("not a number") << QStringList{"1"} << "two";
        QTest::newRow("half a month") << QStringList{"1 Jan"} << "0.5";
        QTest::newRow("half a weekday") << QStringList{"Monday"} << "1.5";
        QTest::newRow("text with no series") << QStringList{"Aries"} << "1";
        // Filling 100000 cells by this step from this seed would reach about 10^19, beyond the
        // 64-bit limit of about 9.22 × 10^18.
        QTest::newRow("past what 64 bits hold") << QStringList{"99999999999999"} << "99999999999999";
    }

    void stepsThatCannotBeUsedAreExplained()
    {
        QFETCH(QStringList, seeds);
        QFETCH(QString, step);
        const SeriesFill series(seeds, settingsFor(kEnglish, step));
        QVERIFY(!series.problem(100000).isEmpty());
    }
};

// No QApplication is created; the cases need locales and dates only.
QTEST_APPLESS_MAIN(FillSeriesTest)
#include "test_fillseries.moc"
