#pragma once

#include "core/making/MakingSettings.h"
#include "core/making/SheetLayout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class Prompts;

// Asks what to make: the format (SVG, PDF, PNG), the layer (front, text or
// the sheet of both), the disc diameter, the page, text as outlines and the
// PNG's size. Starts from the document's making settings.
class MakingDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Format { Svg, Pdf, Png };

    MakingDialog(const MakingSettings &settings, Prompts &prompts, QWidget *parent = nullptr);

    MakingSettings settings() const { return settings_; }
    Format format() const;
    MadeLayer layer() const;
    int pngPixels() const;

    // The file type name and extension of a format.
    static QString typeName(Format format);
    static QString extension(Format format);

private:
    // Reads the fields; an unreadable diameter is reported and keeps the dialog open.
    void tryAccept();
    void showPageFields();

    Prompts &prompts_;
    MakingSettings settings_;
    QComboBox *format_;
    QComboBox *layer_;
    QLineEdit *diameter_;
    QComboBox *page_;
    QDoubleSpinBox *customWidth_;
    QDoubleSpinBox *customHeight_;
    QCheckBox *outlines_;
    QSpinBox *pixels_;
};
