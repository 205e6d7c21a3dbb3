#pragma once

#include <QWidget>

class QTextBrowser;

// The user guide shipped inside the program, in a window of its own. Links
// inside the guide stay in it; links to the web open in the desktop browser.
class UserGuideWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UserGuideWindow(QWidget *parent = nullptr);

    QTextBrowser &browser() { return *browser_; }

private:
    QTextBrowser *browser_ = nullptr;
};
