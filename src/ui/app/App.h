#pragma once

#include "core/files/RecentDocuments.h"
#include "ui/app/MenuClient.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class Menu;
class Prompts;
class RecoveryStore;
class UserGuideWindow;
class VolvelleWindow;

// The application object: New, Open, Open Recent, Quit and Help, which work
// with or without a document window, and the start-up that opens the first
// window.
class App : public QObject, public MenuClient
{
    Q_OBJECT

public:
    App(Menu &menu, Prompts &prompts, QObject *parent = nullptr);
    ~App() override;

    // Opens the first window, then each file named on the command line, then
    // offers the documents a run that did not end normally left unsaved.
    void start(const QStringList &files = {});

    // The recovery copies of every window's unsaved changes.
    RecoveryStore &recovery() { return *recovery_; }

    VolvelleWindow *newWindow();
    // Opens a document as the Open command does once the file is chosen.
    void openFile(const QString &path);

    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileRecent_Action(int index);
    bool _HelpUserGuide_Action();
    bool _HelpAbout_Action();

private:
    void bindMenuCommands();
    // The only open window when it is an untouched new document.
    VolvelleWindow *reusableWindow() const;
    // Lists a document opened or saved in Open Recent.
    void remember(const QString &path);
    // Follows a window's saves and drops, and keeps a recovery copy of its changes.
    void watch(VolvelleWindow *window);
    void offerRecovery();
    // The open window whose document is the file at `path`, if any.
    VolvelleWindow *windowShowing(const QString &path) const;
    static void bringToFront(VolvelleWindow &window);

    Menu &menu_;
    Prompts &prompts_;
    RecentDocuments recent_;
    QPointer<UserGuideWindow> guide_;
    std::unique_ptr<RecoveryStore> recovery_;
};
