#include "ui/import/ImportWindow.h"

#include "core/import/DelimitedText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace {

// Designed size; controls below the text keep their distance to the bottom.
constexpr int DesignWidth = 441;
constexpr int DesignHeight = 371;

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ImportWindow::ImportWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , TheText(named(new QPlainTextEdit(this), "TheText"))
    , StaticText1(named(new QLabel(tr("Separators"), this), "StaticText1"))
    , UseCommas(named(new QRadioButton(tr("Commas"), this), "UseCommas"))
    , UseTabs(named(new QRadioButton(tr("Tabs"), this), "UseTabs"))
    , UseSpaces(named(new QRadioButton(tr("Spaces"), this), "UseSpaces"))
    , separators(new QButtonGroup(this))
    , HasHeaders(named(new QCheckBox(tr("First Line Is Header Line"), this), "HasHeaders"))
    , CancelButotn(named(new QPushButton(tr("Cancel"), this), "CancelButotn"))
    , ImportButton(named(new QPushButton(tr("Import"), this), "ImportButton"))
{
    setWindowTitle(tr("Import Data"));
    // 12 points at 72 per inch, the unit the control positions are laid out
    // in; at the screen's own 96 per inch the captions would run into each other.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    setFont(font);
    // Small enough to shrink, large enough that no control covers another.
    setMinimumSize(320, 160);

    TheText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TheText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TheText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TheText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheText->setTabChangesFocus(true);

    separators->setExclusive(true);
    separators->addButton(UseCommas);
    separators->addButton(UseTabs);
    separators->addButton(UseSpaces);
    UseCommas->setChecked(true);
    HasHeaders->setChecked(false);

    ImportButton->setDefault(true);
    connect(ImportButton, &QPushButton::clicked, this, &ImportWindow::ImportButton_Action);
    connect(CancelButotn, &QPushButton::clicked, this, &ImportWindow::CancelButotn_Action);

    resize(DesignWidth, DesignHeight);
    placeControls();
    // Return imports from the start instead of breaking the text's first line.
    ImportButton->setFocus();
}

void ImportWindow::setText(const QString &text)
{
    importable_ = ImportablePart(NormaliseLineEnds(text), std::numeric_limits<int>::max());
    const QString shown = ImportablePart(importable_, MaxShownLineLength);
    shortened_ = shown.size() != importable_.size();
    TheText->setPlainText(shown);
    // Editing a shortened line would drop its unseen end.
    TheText->setReadOnly(shortened_);
}

QString ImportWindow::text() const
{
    if (shortened_)
        return importable_;
    // The raw text keeps non-breaking spaces as they are; only the paragraph
    // separators between the text area's lines need turning back.
    QString raw = TheText->document()->toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QChar(u'\r'));
    return NormaliseLineEnds(raw);
}

void ImportWindow::GuessSeparator()
{
    switch (::GuessSeparator(text())) {
    case Separator::Blank:
        UseSpaces->setChecked(true);
        break;
    case Separator::Tab:
        UseTabs->setChecked(true);
        break;
    case Separator::Comma:
        UseCommas->setChecked(true);
        break;
    }
}

void ImportWindow::ImportButton_Action()
{
    if (theResult) {
        const Separator separator = UseTabs->isChecked()     ? Separator::Tab
                                    : UseSpaces->isChecked() ? Separator::Blank
                                                             : Separator::Comma;
        SplitDelimited(text(), separator, HasHeaders->isChecked(), *theResult);
    }
    accept();
}

void ImportWindow::CancelButotn_Action()
{
    if (theResult) {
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
    const int w = width();
    const int h = height();
    const auto fromBottom = [h](int designTop) { return h - (DesignHeight - designTop); };
    const auto atNaturalSize = [](QWidget *widget, int x, int y) {
        widget->setGeometry(x, y, widget->sizeHint().width(), widget->sizeHint().height());
    };

    TheText->setGeometry(13, 14, std::max(0, w - 13 - (DesignWidth - 13 - 413)),
                         std::max(0, h - 14 - (DesignHeight - 14 - 265)));
    StaticText1->setGeometry(20, fromBottom(291), 100, 20);
    atNaturalSize(UseCommas, 95, fromBottom(291));
    atNaturalSize(UseTabs, 181, fromBottom(291));
    atNaturalSize(UseSpaces, 242, fromBottom(291));
    atNaturalSize(HasHeaders, 95, fromBottom(316));
    CancelButotn->setGeometry(3, fromBottom(343), 69, 20);
    ImportButton->setGeometry(w - (DesignWidth - 357), fromBottom(343), 69, 20);
}
