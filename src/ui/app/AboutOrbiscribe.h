#pragma once

#include "ui/app/MenuClient.h"

#include <QWidget>

class Menu;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShortcut;

// The About window: version history, copyright line and a home-page link.
// An ordinary, resizable, non-modal window that deletes itself when closed;
// each About command opens a new one. While it is in front, the shared menu
// offers Close (which closes it) besides the application's own commands.
class AboutOrbiscribe : public QWidget, public MenuClient
{
    Q_OBJECT

public:
    explicit AboutOrbiscribe(QWidget *parent = nullptr);

    // Creates and shows a new About window; it owns itself from then on.
    static AboutOrbiscribe *showNew();
    // The same, with New, Open and Quit still reachable by their keys while
    // About is in front.
    static AboutOrbiscribe *showNewWithKeysOf(Menu &menu);

    QPlainTextEdit *EditField1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *DoneButton = nullptr;

    void DoneButton_Action();
    // Hands the home page to the system's browser; the window stays open.
    void StaticText2_MouseDown();
    // The Close command (Ctrl+W) while this window is in front.
    bool _FileClose_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();

    QShortcut *closeShortcut_ = nullptr;
};
