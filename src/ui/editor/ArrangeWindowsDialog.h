#pragma once

#include "core/layout/WindowArranger.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Columns ▸ Arrange Windows: which arrangement, whether it fits at the
// making diameter and, when it does not, the offers of what would. It shows
// what it is given; its command works out the arrangements and previews the
// chosen one on the canvas.
class ArrangeWindowsDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Choice { Arrange, SetDiameter, SetTextSize };

    // `offer` is a line shown above the choices, such as why it is offered.
    explicit ArrangeWindowsDialog(const QString &offer = QString(), QWidget *parent = nullptr);

    // A double-sided wheel's windows are arranged face by face; the choices say so.
    void setDoubleSided(bool doubleSided);

    SpokeLayout layout() const;
    void setLayout(SpokeLayout layout);
    // Shows whether the chosen arrangement fits and what would.
    void showArrangement(const WindowArrangement &arrangement);
    Choice choice() const { return choice_; }

signals:
    void layoutChosen(SpokeLayout layout);

private:
    void choose(Choice choice);

    QRadioButton *oneSpoke_;
    QRadioButton *spread_;
    QLabel *explanation_;
    QPushButton *arrange_;
    QPushButton *setDiameter_;
    QPushButton *setTextSize_;
    Choice choice_ = Choice::Arrange;
};
