#pragma once

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <optional>

// How dates step in a series.
enum class DateUnit { Day, Week, Month };

// What the first cells of a column start.
enum class SeriesKind {
    Number,       // 1, 2 → 3; 0.5 → 1.5; decimals kept exactly
    Date,         // 2027-01-01, 1 Jan, January 1, the locale's short date
    MonthName,    // January → February, Jan → Feb, in the locale or in English
    WeekdayName,  // Monday → Tuesday, Mon → Tue
    NumberedText, // Day 1 → Day 2
    Repeat        // anything else: the first cells again and again
};

struct SeriesSettings
{
    // Names and the short date form are read in this locale; names in English too.
    QLocale locale = QLocale::system();
    // The year of dates written without one, such as "1 Jan".
    int yearOfDatesWithoutYear = QDate::currentDate().year();
    // Empty: the step the first two cells show (one cell: one). Otherwise a
    // number, whole for everything but numbers; the series then goes on from
    // the first cell alone.
    QString step;
    // How dates step; none: as the first cells show (one cell: by day).
    std::optional<DateUnit> dateUnit;
};

// The series that the first one or two cells of a column start. Numbers are
// counted in whole units of their last decimal, so a step of 0.1 never drifts.
// Two cells that together start no series, where the first alone does, start
// from the first alone: the second is written over.
class SeriesFill
{
public:
    SeriesFill(const QStringList &seeds, const SeriesSettings &settings);

    SeriesKind kind() const { return kind_; }
    // For dates: the unit the series steps by.
    DateUnit dateUnit() const { return unit_; }
    // Why this series cannot give `count` values (a step that is not a
    // number, values too large to write); empty when it can.
    QString problem(int count) const;
    // How many of the given cells the series starts from: the values follow them.
    int seedCount() const { return int(seeds_.size()); }

    // The value at a place in the series; 0 is the first cell.
    QString valueAt(qint64 index) const;
    // The `count` values that follow the cells the series starts from.
    QStringList continuation(int count) const;

private:
    // True when the seeds start a series of some kind (not Repeat).
    bool read(const SeriesSettings &settings, const QString &typedStep);
    bool readNumbers(const QString &typedStep);
    bool readDates(const SeriesSettings &settings, const QString &typedStep);
    bool readNames(const SeriesSettings &settings, const QString &typedStep);
    bool readNumberedText(const QString &typedStep);
    bool wholeStep(const QString &typedStep, qint64 &step);

    QStringList seeds_;
    QLocale locale_;
    SeriesKind kind_ = SeriesKind::Repeat;
    QString error_;

    // Numbers, and the number at the end of numbered text.
    qint64 start_ = 0;
    qint64 step_ = 0;
    int decimals_ = 0;
    int integerWidth_ = 1;
    QChar point_ = u'.';
    QString prefix_;

    // Dates.
    QDate firstDate_;
    DateUnit unit_ = DateUnit::Day;
    QLocale dateLocale_;
    QString dateFormat_;

    // Month and weekday names.
    QStringList names_;
    int firstName_ = 0;
    enum class Case { AsListed, Upper, Lower } case_ = Case::AsListed;
};
