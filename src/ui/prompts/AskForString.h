#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct StringHolder;

// The text prompt: one line of question, one text field, OK and Cancel.
// OK stores the field's text in `holder`, Cancel (and Escape, or any other
// way of dismissing the prompt) stores the empty text.
class AskForString : public QDialog
{
    Q_OBJECT

public:
    explicit AskForString(QWidget *parent = nullptr);

    // Where the answer goes; the caller owns it and keeps it past exec().
    StringHolder *holder = nullptr;

    QLabel *Query = nullptr;
    QLineEdit *Answer = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OKButton = nullptr;

    void OKButton_Action();
    void CancelButton_Action();

    void reject() override;

private:
    void store(const QString &answer);
};
