#pragma once

#include "core/import/DataSet.h"
#include "core/import/ImportReading.h"
#include "core/import/LeftOut.h"
#include "core/import/TextPreview.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The modal dialog that shows a data file's text, lets the user choose the
// separator, the quoting rules and the heading line, says what the import will
// give and what it leaves out, and splits the text into theResult when Import
// is pressed. Cancel sets theResult's counts to -1; the close box leaves
// theResult untouched.
class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    // Longest line shown; a wrapped line of millions of characters would stall
    // the text area. What is imported is always the whole line.
    static constexpr int MaxShownLineLength = 10000;
    // Most lines shown; a longer text is shown in part and counted, so that
    // the dialog opens promptly whatever the file's size.
    static constexpr int MaxShownLines = 500;

    explicit ImportWindow(QWidget *parent = nullptr);

    // Shows the text, or its first lines when it is longer than the dialog
    // shows; a text shown whole can be edited before it is imported.
    // bytesNotRead is the size of the end of a file too large to read whole.
    void setText(const QString &text, qint64 bytesNotRead = 0);
    // The text to import: as given, or as edited in the text area.
    QString text() const;
    ImportChoices choices() const;

    // Switches on the radio button of the separator guessed from the text.
    void GuessSeparator();
    // Checks "First Line Is Header Line" when the first line looks like
    // headings; the user's own choice is kept once made.
    void GuessHeaderLine();

    DataSet *theResult = nullptr; // owned by the caller

public slots:
    void ImportButton_Action();
    void CancelButotn_Action();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();
    void choicesChanged();
    // Reads the text by the current choices and says what it gives.
    void refresh();

    QPlainTextEdit *TheText;
    QLabel *Summary;
    QLabel *StaticText1;
    QRadioButton *UseCommas;
    QRadioButton *UseTabs;
    QRadioButton *UseSpaces;
    QRadioButton *UseSemicolons;
    QButtonGroup *separators;
    QCheckBox *HasHeaders;
    QCheckBox *SpreadsheetQuoting;
    QPushButton *CancelButotn;
    QPushButton *ImportButton;
    QTimer *refreshTimer;

    QString text_;
    TextPreview preview_;
    qint64 bytesNotRead_ = 0;
    bool headersChosen_ = false;
    bool readingCurrent_ = false;
    DataSet reading_;
    LeftOut leftOut_;
};
