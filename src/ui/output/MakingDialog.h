#pragma once

#include "core/making/MakingMemory.h"
#include "core/document/PageSetup.h"
#include "core/making/SheetLayout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class Prompts;

// Asks what to make: the format (SVG, PDF, PNG), the layer (front, text or
// the sheet of both; for a double-sided wheel also the back disc and the
// text disc's back, and whether the sheet is for two-sided printing or all
// on one side), the disc diameter, the page, the grip, the cut lines, text as
// outlines and the PNG's size. Starts from the document's making
// settings and the choices last made. A disc too large for the page is
// refused here, naming the largest that fits, and the dialog stays open.
class MakingDialog : public QDialog
{
    Q_OBJECT

public:
    using Format = MadeFormat;

    MakingDialog(const MakingSettings &settings, Prompts &prompts, QWidget *parent = nullptr,
                 const MakingChoices &choices = MakingChoices(), bool doubleSided = false);

    MakingSettings settings() const { return settings_; }
    Format format() const;
    MadeLayer layer() const;
    int pngPixels() const;
    // A double-sided wheel's sheet with every piece on one side.
    bool oneSided() const;
    SheetPlan plan() const;

    // The file type name and extension of a format.
    static QString typeName(Format format);
    static QString extension(Format format);

private:
    // Reads the fields; an unreadable diameter is reported and keeps the dialog open.
    void tryAccept();
    void showPageFields();

    Prompts &prompts_;
    MakingSettings settings_;
    bool doubleSided_;
    QComboBox *format_;
    QComboBox *layer_;
    QComboBox *sides_;
    QLineEdit *diameter_;
    QComboBox *page_;
    QDoubleSpinBox *customWidth_;
    QDoubleSpinBox *customHeight_;
    QComboBox *grip_;
    QComboBox *cutLines_;
    QCheckBox *outlines_;
    QSpinBox *pixels_;
};
