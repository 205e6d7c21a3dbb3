#pragma once

#include "ui/output/LayerOutputDialog.h"

class LayerRenderer;
class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VolvelleDocument;

// The modal dialog in which the user picks a layer and a size in pixels and
// writes that layer to a JPEG file. It stays open after each export so that
// further layers or sizes can follow; "Done" closes it. The size starts at the
// backdrop's smaller side, or 500 without a backdrop.
class ExportDialog : public LayerOutputDialog
{
    Q_OBJECT

public:
    ExportDialog(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                 QWidget *parent = nullptr);

public slots:
    void ExportButton_Action();
    void CancelButton_Action();

private:
    QLabel *StaticText1;
    QLineEdit *NPixels;
    QLabel *StaticText2;
    QComboBox *ExportWhat;
    QPushButton *CancelButton;
    QPushButton *ExportButton;
};
