#pragma once

#include "core/import/DataSet.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The modal dialog that shows a data file's text, lets the user choose the
// separator and the heading line, and splits the text into theResult when
// Import is pressed. Cancel sets theResult's counts to -1; the close box
// leaves theResult untouched.
class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    // Longest line shown; a wrapped line of millions of characters would stall
    // the text area. What is imported is always the whole line.
    static constexpr int MaxShownLineLength = 10000;

    explicit ImportWindow(QWidget *parent = nullptr);

    // Shows the importable part of the text (its first lines), with any line
    // ends turned into carriage returns. Lines too long to show are shortened
    // on screen only, and the text then cannot be edited.
    void setText(const QString &text);
    // The text to import, lines separated by carriage returns: as edited, or
    // whole when lines were shortened on screen.
    QString text() const;

    // Switches on the radio button of the separator guessed from the text.
    void GuessSeparator();

    DataSet *theResult = nullptr; // owned by the caller

public slots:
    void ImportButton_Action();
    void CancelButotn_Action();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();

    QPlainTextEdit *TheText;
    QLabel *StaticText1;
    QRadioButton *UseCommas;
    QRadioButton *UseTabs;
    QRadioButton *UseSpaces;
    QButtonGroup *separators;
    QCheckBox *HasHeaders;
    QPushButton *CancelButotn;
    QPushButton *ImportButton;
    QString importable_;
    bool shortened_ = false;
};
