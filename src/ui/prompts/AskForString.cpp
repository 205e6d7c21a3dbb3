/*
 * Fixed-size dialog that asks for one line of text and writes the answer into an optional holder
 * before closing. OK stores the typed text, while Cancel, Escape and a close request all store an
 * empty string, so the holder gets a value however the dialog ends; an empty answer can come from
 * either path.
 */
#include "ui/prompts/AskForString.h"

#include "ui/prompts/StringHolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AskForString::AskForString(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AskForString"));
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(332, 110);

    QFont font = QApplication::font();
    font.setPointSize(12);
    setFont(font);

    Query = new QLabel(this);
    Query->setObjectName(QStringLiteral("Query"));
    // Plain text, so a question containing markup is shown as typed.
    Query->setTextFormat(Qt::PlainText);
    Query->setAlignment(Qt::AlignCenter);
    Query->setGeometry(8, 14, 316, 20);

    Answer = new QLineEdit(this);
    Answer->setObjectName(QStringLiteral("Answer"));
    Answer->setGeometry(8, 46, 316, 22);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(8, 80, 69, 20);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(255, 80, 69, 20);
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &AskForString::OKButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &AskForString::CancelButton_Action);

    // Focus starts in the answer field, so typing goes there at once.
    Answer->setFocus();
}

void AskForString::OKButton_Action()
{
    store(Answer->text());
    QDialog::accept();
}

void AskForString::CancelButton_Action()
{
    store(QString());
    QDialog::reject();
}

// Escape and a close request from the window system both land here: they
// answer the same as the Cancel button.
void AskForString::reject()
{
    CancelButton_Action();
}

void AskForString::store(const QString &answer)
{
    // With no holder set, the answer is not stored anywhere; the caller can still read the line
    // edit only while the dialog exists.
    if (holder)
        holder->theString = answer;
}
