/*
 * Builds the Fill Series dialog from per-column seeds and keeps its preview current. Each change
 * of the last row, step or date unit calls update, which rebuilds the series from settings() and
 * writes up to kPreviewRows continuation values per column. settings() starts from base_ and takes
 * the step text; it takes the date unit only after the person has picked one, so until then each
 * series keeps its own unit. The first problem found is shown under the preview and disables Fill.
 * The spin box counts rows from 1, while lastRow() and the constructor count from 0.
 */
#include "ui/editor/FillSeriesDialog.h"

#include "core/document/VolvelleFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

FillSeriesDialog::FillSeriesDialog(const std::vector<QStringList> &seeds, const QStringList &headings, int firstRow,
                                   int lastRow, QWidget *parent)
    : QDialog(parent)
    , seeds_(seeds)
    , firstRow_(firstRow)
{
    setObjectName(QStringLiteral("FillSeries"));
    setWindowTitle(tr("Fill Series"));

    lastRow_ = new QSpinBox(this);
    lastRow_->setObjectName(QStringLiteral("LastRow"));
    // The spin box counts from 1, so its lowest value is the first row itself and at least one row
    // is always filled; its highest is the table limit.
    lastRow_->setRange(firstRow + 1, VolvelleFile::maxTableCount);
    // Adds 1 to turn the 0-based row into the spin box's count; e.g. firstRow 2 with lastRow 0
    // gives 1, clamped up to 3, so lastRow() returns 2.
    lastRow_->setValue(std::clamp(lastRow + 1, firstRow + 1, VolvelleFile::maxTableCount));
    step_ = new QLineEdit(this);
    step_->setObjectName(QStringLiteral("Step"));
    step_->setPlaceholderText(tr("As the first cells go"));
    dateUnit_ = new QComboBox(this);
    dateUnit_->setObjectName(QStringLiteral("DateUnit"));
    dateUnit_->addItems({tr("Day"), tr("Week"), tr("Month")});

    // The unit shown first is the one the first date column goes by.
    dateUnit_->setEnabled(false);
    for (const SeriesFill &column : series()) {
        if (column.kind() == SeriesKind::Date) {
            // series() runs here with unitChosen_ still false, so the combo shows the unit the
            // first date column picks for itself; the cast relies on DateUnit's values following
            // the order of the three items.
            dateUnit_->setCurrentIndex(int(column.dateUnit()));
            dateUnit_->setEnabled(true);
            break;
        }
    }

    preview_ = new QTableWidget(kPreviewRows, int(seeds_.size()), this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setHorizontalHeaderLabels(headings);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->setFocusPolicy(Qt::NoFocus);
    preview_->verticalHeader()->hide();
    // Up to four columns stretch to the dialog's width; more columns get widths the person can
    // drag.
    preview_->horizontalHeader()->setSectionResizeMode(seeds_.size() <= 4 ? QHeaderView::Stretch
                                                                          : QHeaderView::Interactive);
    // Every preview row in view without scrolling.
    preview_->setMinimumHeight(preview_->horizontalHeader()->sizeHint().height()
                               + kPreviewRows * preview_->verticalHeader()->defaultSectionSize()
                               + 2 * preview_->frameWidth() + 4);
    setMinimumWidth(420);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Problem"));
    problem_->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(tr("Fill down to row"), lastRow_);
    form->addRow(tr("Step"), step_);
    form->addRow(tr("Dates go by"), dateUnit_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Fill is the default button, so Return accepts; update turns it on and off.
    fill_ = buttons->addButton(tr("Fill"), QDialogButtonBox::AcceptRole);
    fill_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("The first values it writes:"), this));
    layout->addWidget(preview_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // update uses every widget built above, which is why the connections and the first call come
    // last.
    connect(lastRow_, &QSpinBox::valueChanged, this, &FillSeriesDialog::update);
    connect(step_, &QLineEdit::textChanged, this, &FillSeriesDialog::update);
    // activated fires only on a choice the person makes, not on setCurrentIndex above, so
    // unitChosen_ marks a real choice.
    connect(dateUnit_, &QComboBox::activated, this, [this] {
        unitChosen_ = true;
        update();
    });
    update();
}

SeriesSettings FillSeriesDialog::settings() const
{
    SeriesSettings settings = base_;
    settings.step = step_ ? step_->text() : QString();
    if (unitChosen_)
        settings.dateUnit = DateUnit(dateUnit_->currentIndex());
    return settings;
}

int FillSeriesDialog::lastRow() const
{
    // Turns the spin box's 1-based value back into a 0-based row.
    return lastRow_->value() - 1;
}

std::vector<SeriesFill> FillSeriesDialog::series() const
{
    std::vector<SeriesFill> columns;
    const SeriesSettings current = settings();
    for (const QStringList &seeds : seeds_)
        columns.emplace_back(seeds, current);
    return columns;
}

void FillSeriesDialog::update()
{
    // Counts the first and last rows inclusively; e.g. firstRow 2 and lastRow() 7 give 6 rows.
    const int rows = lastRow() - firstRow_ + 1;
    QString problem;
    // Clears the values of the last update, so a shorter continuation leaves no stale cells
    // behind.
    preview_->clearContents();
    const std::vector<SeriesFill> columns = series();
    for (size_t c = 0; c < columns.size(); ++c) {
        // A column whose first seed is empty is neither previewed nor checked for problems.
        if (seeds_[c].value(0).isEmpty())
            continue;
        const SeriesFill &column = columns[c];
        // The seeds fill the first rows, so only the rest need new values; 6 rows with 2 seeds ask
        // for 4, and the count never drops below 0.
        const int count = std::max(rows - column.seedCount(), 0);
        if (problem.isEmpty())
            problem = column.problem(count);
        // The problem check above used the full count, but the preview asks for only kPreviewRows
        // values at most.
        const QStringList values = column.continuation(std::min(count, kPreviewRows));
        for (int r = 0; r < values.size(); ++r)
            preview_->setItem(r, int(c), new QTableWidgetItem(values.at(r)));
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    fill_->setEnabled(problem.isEmpty());
}
