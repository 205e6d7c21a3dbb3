#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
struct StringHolder;

// The question dialog: a question with Yes, No and Cancel. It writes "yes",
// "no" or "Cancel" into `theAnswer`. Y and N answer from the keyboard; Escape
// and any other dismissal answer "Cancel", never an empty text that a caller
// could mistake for "no". There is no default button, so Return answers
// nothing.
class AskYesOrNoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AskYesOrNoWindow(QWidget *parent = nullptr);

    // Shows the question; the dialog grows downwards when the text needs more
    // lines than its label holds, so a long window title is never cut off.
    void setQuestion(const QString &question);

    // Where the answer goes; the caller owns it and keeps it past exec().
    StringHolder *theAnswer = nullptr;

    QLabel *theQuestion = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *NoButton = nullptr;
    QPushButton *YesButton = nullptr;

    void YesButton_Action();
    void NoButton_Action();
    void CancelButton_Action();
    // True when the key answered the question.
    bool Event_KeyDown(const QKeyEvent &event);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *makeButton(const QString &name, const QString &caption, int x);
    void answer(const QString &text, int resultCode);
};
