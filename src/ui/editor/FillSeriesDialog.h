#pragma once

#include "core/table/FillSeries.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Fill Series…: asks how far down to fill, the step and, for dates, whether
// they go by day, week or month, and shows the first values each column will
// get before anything is written.
class FillSeriesDialog : public QDialog
{
    Q_OBJECT

public:
    // seeds: per column, the one or two cells its series starts from (a
    // column whose first cell is empty is left alone); firstRow and
    // lastRow are table rows counted from 0.
    FillSeriesDialog(const std::vector<QStringList> &seeds, const QStringList &headings, int firstRow,
                     int lastRow, QWidget *parent = nullptr);

    SeriesSettings settings() const;
    // The last table row to fill, counted from 0.
    int lastRow() const;

    // The series of each column under the dialog's current settings.
    std::vector<SeriesFill> series() const;

    QSpinBox *lastRowField() const { return lastRow_; }
    QLineEdit *stepField() const { return step_; }
    QComboBox *dateUnitField() const { return dateUnit_; }
    QTableWidget *preview() const { return preview_; }
    QLabel *problemLabel() const { return problem_; }
    QPushButton *fillButton() const { return fill_; }

    // Rows of values the preview shows at most.
    static constexpr int kPreviewRows = 6;

private:
    void update();

    std::vector<QStringList> seeds_;
    int firstRow_;
    SeriesSettings base_;
    bool unitChosen_ = false;
    QSpinBox *lastRow_ = nullptr;
    QLineEdit *step_ = nullptr;
    QComboBox *dateUnit_ = nullptr;
    QTableWidget *preview_ = nullptr;
    QLabel *problem_ = nullptr;
    QPushButton *fill_ = nullptr;
};
