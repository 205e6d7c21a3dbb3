/*
 * Shows a data file's text, lets the user set how it is split, and hands the reading back in
 * theResult. setText keeps the full text in text_ and a bounded preview in preview_.
 * GuessSeparator and GuessHeaderLine read that text, so they are called after it. Each change of
 * separator, quoting, heading or edited text marks the reading stale and restarts the single-shot
 * refreshTimer. refresh reads the whole text into reading_ and leftOut_ and updates the summary.
 * Import copies reading_ into theResult, reading first if the last reading is stale; Cancel sets
 * its counts to -1.
 */
#include "ui/import/ImportWindow.h"

#include "core/import/DelimitedText.h"
#include "core/import/HeadingGuess.h"
#include "core/import/SpreadsheetText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTextDocument>
#include <QLocale>
#include <algorithm>

namespace {

// Designed size; controls below the text keep their distance to the bottom.
constexpr int DesignWidth = 441;
constexpr int DesignHeight = 371;

// Sets the object name and returns the same pointer, so each widget is created, named and stored
// in a single member initialiser.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Every widget and the timer are parented to the dialog, so Qt deletes them with it. The
// initialisers run in the header's declaration order.
ImportWindow::ImportWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , TheText(named(new QPlainTextEdit(this), "TheText"))
    , Summary(named(new QLabel(this), "Summary"))
    , StaticText1(named(new QLabel(tr("Separators"), this), "StaticText1"))
    , UseCommas(named(new QRadioButton(tr("Commas"), this), "UseCommas"))
    , UseTabs(named(new QRadioButton(tr("Tabs"), this), "UseTabs"))
    , UseSpaces(named(new QRadioButton(tr("Spaces"), this), "UseSpaces"))
    , UseSemicolons(named(new QRadioButton(tr("Semicolons"), this), "UseSemicolons"))
    , separators(new QButtonGroup(this))
    , HasHeaders(named(new QCheckBox(tr("First Line Is Header Line"), this), "HasHeaders"))
    , SpreadsheetQuoting(named(new QCheckBox(tr("Spreadsheet quoting"), this), "SpreadsheetQuoting"))
    , CancelButotn(named(new QPushButton(tr("Cancel"), this), "CancelButotn"))
    , ImportButton(named(new QPushButton(tr("Import"), this), "ImportButton"))
    , refreshTimer(new QTimer(this))
{
    setWindowTitle(tr("Import Data"));
    // 12 points at 72 per inch, the unit the control positions are laid out
    // in; at the screen's own 96 per inch the captions would run into each other.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    setFont(font);
    // Small enough to shrink, large enough that no control covers another.
    setMinimumSize(420, 220);

    TheText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TheText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TheText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TheText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheText->setTabChangesFocus(true);
    Summary->setWordWrap(true);
    Summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Summary->setTextFormat(Qt::PlainText);

    separators->setExclusive(true);
    separators->addButton(UseCommas);
    separators->addButton(UseTabs);
    separators->addButton(UseSpaces);
    separators->addButton(UseSemicolons);
    // Commas is checked before the buttonToggled connection below exists, so this default starts
    // no guess and no reading.
    UseCommas->setChecked(true);
    HasHeaders->setChecked(false);
    // With quoting on, GuessSeparator uses the spreadsheet guesser on the raw text.
    SpreadsheetQuoting->setChecked(true);

    ImportButton->setDefault(true);
    connect(ImportButton, &QPushButton::clicked, this, &ImportWindow::ImportButton_Action);
    connect(CancelButotn, &QPushButton::clicked, this, &ImportWindow::CancelButotn_Action);

    // Reading a large text takes a moment: it is done once the dialog shows,
    // and again after a change, never while the user types.
    refreshTimer->setSingleShot(true);
    connect(refreshTimer, &QTimer::timeout, this, &ImportWindow::refresh);
    // Clearing readingCurrent_ makes Import read again if it is pressed before the timer fires.
    // Restarting a running single-shot timer moves its deadline, so steady typing keeps postponing
    // the reading.
    const auto readAgain = [this](int delay) {
        readingCurrent_ = false;
        refreshTimer->start(delay);
    };
    // A switch of radio button emits twice, once for the button turned off and once for the one
    // turned on; acting only on the second gives one guess per change.
    connect(separators, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            choicesChanged();
    });
    connect(SpreadsheetQuoting, &QCheckBox::toggled, this, &ImportWindow::choicesChanged);
    // A toggle of the heading box only reads again. clicked comes from the user and not from
    // setChecked, so GuessHeaderLine's own checking never counts as the user's choice.
    connect(HasHeaders, &QCheckBox::toggled, this, [readAgain] { readAgain(0); });
    connect(HasHeaders, &QCheckBox::clicked, this, [this] { headersChosen_ = true; });
    connect(TheText, &QPlainTextEdit::textChanged, this, [readAgain] { readAgain(300); });

    // The controls are placed here directly rather than left to a resize event, so they have their
    // positions from the start.
    resize(DesignWidth, DesignHeight);
    placeControls();
    // Return imports from the start instead of breaking the text's first line.
    ImportButton->setFocus();
}

void ImportWindow::setText(const QString &text, qint64 bytesNotRead)
{
    text_ = text;
    bytesNotRead_ = bytesNotRead;
    preview_ = PreviewOf(text_, MaxShownLines, MaxShownLineLength);
    {
        // Blocked so that filling the text area does not fire textChanged and schedule a second,
        // delayed reading.
        const QSignalBlocker quiet(TheText);
        TheText->setPlainText(preview_.shown);
        // Unmodified means text() keeps returning text_ until the user edits.
        TheText->document()->setModified(false);
    }
    // Editing a text shown in part would drop what is not shown.
    TheText->setReadOnly(!preview_.whole);
    readingCurrent_ = false;
    // A zero delay runs refresh only once control returns to the event loop, which is when the
    // dialog is shown.
    refreshTimer->start(0);
}

QString ImportWindow::text() const
{
    // A partly shown text is read-only, so text_ is the only full copy of it; an unedited text is
    // returned as it was given.
    if (!preview_.whole || !TheText->document()->isModified())
        return text_;
    // The raw text keeps non-breaking spaces as they are; only the paragraph
    // separators between the text area's lines need turning back.
    QString raw = TheText->document()->toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    return raw;
}

ImportChoices ImportWindow::choices() const
{
    // If no separator button is checked, the chain falls through to Comma.
    ImportChoices chosen;
    chosen.separator = UseTabs->isChecked()         ? Separator::Tab
                       : UseSpaces->isChecked()     ? Separator::Blank
                       : UseSemicolons->isChecked() ? Separator::Semicolon
                                                    : Separator::Comma;
    chosen.spreadsheetQuoting = SpreadsheetQuoting->isChecked();
    chosen.hasHeaders = HasHeaders->isChecked();
    return chosen;
}

void ImportWindow::GuessSeparator()
{
    // Without spreadsheet quoting, line ends are normalised before guessing. Checking a different
    // button triggers choicesChanged and a new reading. Checking the button already on emits
    // nothing, so the caller calls GuessHeaderLine itself.
    const Separator guessed = SpreadsheetQuoting->isChecked() ? GuessSpreadsheetSeparator(text())
                                                              : ::GuessSeparator(NormaliseLineEnds(text()));
    switch (guessed) {
    case Separator::Blank:
        UseSpaces->setChecked(true);
        break;
    case Separator::Tab:
        UseTabs->setChecked(true);
        break;
    case Separator::Semicolon:
        UseSemicolons->setChecked(true);
        break;
    case Separator::Comma:
        UseCommas->setChecked(true);
        break;
    }
}

void ImportWindow::GuessHeaderLine()
{
    // The lines shown are enough to judge by, and quick to read however long the text.
    ImportChoices chosen = choices();
    // Read as if there were no heading, so that the first line comes back as a data row that can
    // be judged.
    chosen.hasHeaders = false;
    DataSet firstLines;
    LeftOut ignored;
    ReadImport(preview_.whole ? text() : preview_.shown, chosen, firstLines, ignored);
    // This setChecked emits toggled, which reads again, but not clicked, so headersChosen_ stays
    // false and later guesses go on.
    HasHeaders->setChecked(LooksLikeHeadingLine(firstLines));
}

void ImportWindow::choicesChanged()
{
    // Once the user has clicked the heading box, changes of separator or quoting no longer
    // override it.
    if (!headersChosen_)
        GuessHeaderLine();
    readingCurrent_ = false;
    refreshTimer->start(0);
}

void ImportWindow::refresh()
{
    // Stopped so that a tick still pending when Import calls this directly does not read the text
    // a second time.
    refreshTimer->stop();
    // leftOut_ is rebuilt on each reading, and the unread end of the file is always carried into
    // it.
    leftOut_ = LeftOut();
    leftOut_.bytesNotRead = bytesNotRead_;
    ReadImport(text(), choices(), reading_, leftOut_);
    readingCurrent_ = true;

    // An English locale groups digits the same way on every system: 500 of 12345 lines says "The
    // first 500 of 12,345 lines are shown."
    const QLocale english(QLocale::English);
    QStringList said;
    if (preview_.shownLines < preview_.lines)
        said << tr("The first %1 of %2 lines are shown.")
                    .arg(english.toString(qlonglong(preview_.shownLines)), english.toString(qlonglong(preview_.lines)));
    else if (!preview_.whole)
        said << tr("Long lines are shown cut short.");
    said << DescribeResult(reading_) << DescribeLeftOut(leftOut_);
    // The label runs the sentences together; the tooltip puts one sentence on each line.
    Summary->setText(said.join(u' '));
    Summary->setToolTip(said.join(u'\n'));
}

void ImportWindow::ImportButton_Action()
{
    if (theResult) {
        // The reading is stale if the text was edited within the 300 ms delay or a change's timer
        // has not fired yet.
        if (!readingCurrent_)
            refresh();
        *theResult = reading_;
    }
    accept();
}

void ImportWindow::CancelButotn_Action()
{
    if (theResult) {
        // Counts of -1 are how the caller tells Cancel apart from an import.
        theResult->nrows = -1;
        theResult->ncolumns = -1;
    }
    reject();
}

void ImportWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void ImportWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the Cancel button so that it cancels like a click;
    // QDialog's own reject() is left to the close box, which cancels nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButotn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportWindow::placeControls()
{
    // Each control keeps its design distance from the bottom edge. fromBottom(291) gives h - 80:
    // 291 at the design height of 371, 391 at a height of 471.
    const int w = width();
    const int h = height();
    const auto fromBottom = [h](int designTop) { return h - (DesignHeight - designTop); };
    const auto atNaturalSize = [](QWidget *widget, int x, int y) {
        widget->setGeometry(x, y, widget->sizeHint().width(), widget->sizeHint().height());
    };

    // Width w - 28 and height h - 170 give 413 by 201 at the design size and grow with the window;
    // max(0) keeps the sizes from going negative.
    TheText->setGeometry(13, 14, std::max(0, w - 13 - (DesignWidth - 13 - 413)),
                         std::max(0, h - 14 - (DesignHeight - 14 - 201)));
    Summary->setGeometry(13, fromBottom(221), std::max(0, w - 13 - (DesignWidth - 13 - 413)), 64);
    StaticText1->setGeometry(20, fromBottom(291), 100, 20);
    atNaturalSize(UseCommas, 95, fromBottom(291));
    atNaturalSize(UseTabs, 181, fromBottom(291));
    atNaturalSize(UseSpaces, 242, fromBottom(291));
    atNaturalSize(UseSemicolons, 312, fromBottom(291));
    atNaturalSize(HasHeaders, 95, fromBottom(316));
    atNaturalSize(SpreadsheetQuoting, 272, fromBottom(316));
    CancelButotn->setGeometry(3, fromBottom(343), 69, 20);
    // The Import button keeps its distance to the right edge: w - 84, which is 357 at the design
    // width of 441.
    ImportButton->setGeometry(w - (DesignWidth - 357), fromBottom(343), 69, 20);
}
