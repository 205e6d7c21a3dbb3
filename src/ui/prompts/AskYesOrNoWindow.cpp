/*
 * Builds the Yes/No/Cancel dialog and sends every way of ending it through answer(), which writes
 * the text into the caller's holder and then closes with a result code. The buttons, the Y and N
 * keys and reject() each reach one of the three actions, so the holder is written before exec()
 * returns. Call setQuestion() after construction and before exec(), because it resizes the window
 * around the wrapped question.
 */
#include "ui/prompts/AskYesOrNoWindow.h"

#include "ui/prompts/StringHolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

AskYesOrNoWindow::AskYesOrNoWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AskYesOrNoWindow"));
    setWindowTitle(QStringLiteral("Answer Yes or No"));
    setFixedSize(302, 107);

    QFont font = QApplication::font();
    font.setPointSize(12);
    setFont(font);

    theQuestion = new QLabel(this);
    theQuestion->setObjectName(QStringLiteral("theQuestion"));
    theQuestion->setTextFormat(Qt::PlainText);
    theQuestion->setWordWrap(true);
    theQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    theQuestion->setGeometry(10, 6, 280, 51);

    CancelButton = makeButton(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 20);
    NoButton = makeButton(QStringLiteral("NoButton"), QStringLiteral("No"), 116);
    YesButton = makeButton(QStringLiteral("YesButton"), QStringLiteral("Yes"), 211);

    connect(YesButton, &QPushButton::clicked, this, &AskYesOrNoWindow::YesButton_Action);
    connect(NoButton, &QPushButton::clicked, this, &AskYesOrNoWindow::NoButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &AskYesOrNoWindow::CancelButton_Action);
}

void AskYesOrNoWindow::setQuestion(const QString &question)
{
    theQuestion->setText(question);
    // The extra height is how far the wrapped text runs past the label's 51 pixels. Text needing
    // 80 pixels gives an extra of 29: the window becomes 136 tall, the label 80, and the buttons
    // move to y 98. Text that fits gives 0.
    const int extra = std::max(0, theQuestion->heightForWidth(theQuestion->width()) - 51);
    setFixedSize(302, 107 + extra);
    theQuestion->resize(theQuestion->width(), 51 + extra);
    for (QPushButton *button : {CancelButton, NoButton, YesButton})
        button->move(button->x(), 69 + extra);
}

// No button may become the default: QDialog would otherwise promote the first
// auto-default button, and a stray Return would answer the question.
QPushButton *AskYesOrNoWindow::makeButton(const QString &name, const QString &caption, int x)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(x, 69, 69, 20);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void AskYesOrNoWindow::YesButton_Action()
{
    answer(QStringLiteral("yes"), QDialog::Accepted);
}

void AskYesOrNoWindow::NoButton_Action()
{
    answer(QStringLiteral("no"), QDialog::Accepted);
}

void AskYesOrNoWindow::CancelButton_Action()
{
    // Cancel closes as Rejected while Yes and No close as Accepted, so exec()'s code alone
    // separates a cancel from an answer.
    answer(QStringLiteral("Cancel"), QDialog::Rejected);
}

bool AskYesOrNoWindow::Event_KeyDown(const QKeyEvent &event)
{
    // Shift (capital letter) and keypad are fine; Ctrl+N and the like are not answers.
    const Qt::KeyboardModifiers other = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Y or N with Ctrl, Alt or Meta goes on to QDialog's own key handling.
    if (other != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Y:
        YesButton_Action();
        return true;
    case Qt::Key_N:
        NoButton_Action();
        return true;
    default:
        return false;
    }
}

void AskYesOrNoWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that answer nothing, Escape among them, go to QDialog, whose Escape handling calls the
    // overridden reject() and so answers Cancel.
    if (Event_KeyDown(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

// Escape and a close request from the window system both land here.
void AskYesOrNoWindow::reject()
{
    CancelButton_Action();
}

void AskYesOrNoWindow::answer(const QString &text, int resultCode)
{
    // With no holder set, the dialog still closes with its code, but the text goes nowhere.
    if (theAnswer)
        theAnswer->theString = text;
    // This calls done() because reject() is overridden to call CancelButton_Action, which would
    // lead straight back here.
    QDialog::done(resultCode);
}
