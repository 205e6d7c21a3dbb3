#pragma once

#include "ui/output/LayerOutputDialog.h"

class LayerRenderer;
class Prompts;
class QComboBox;
class QPushButton;
class VolvelleDocument;

// The modal window in which the user picks a layer and a print quality and
// prints that layer through the platform's print dialog, with the page setup
// the document keeps. It stays open for further prints; "Done" closes it.
class PrintWindow : public LayerOutputDialog
{
    Q_OBJECT

public:
    PrintWindow(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                QWidget *parent = nullptr);

public slots:
    void PrintButton_Action();
    void CancelButton_Action();

private:
    QComboBox *PrintWhat;
    QComboBox *Quality;
    QPushButton *CancelButton;
    QPushButton *PrintButton;
};
