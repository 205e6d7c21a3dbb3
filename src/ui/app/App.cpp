/*
 * Handles the application-level commands: New, Open, Open Recent, Quit and Help. It creates
 * document windows and follows them. Open uses the window already showing the file, else the only
 * window if it is an untouched new one, else a new window. Each watched window gets a
 * RecoveryKeeper, and saves feed Open Recent. At start-up, documents left in the recovery store
 * are offered and shown as unsaved.
 */
#include "ui/app/App.h"

#include "ui/app/AboutOrbiscribe.h"
#include "ui/app/Menu.h"
#include "ui/app/RecoveryOffer.h"
#include "ui/app/UserGuideWindow.h"
#include "core/document/VolvelleFile.h"
#include "core/files/FileStamp.h"
#include "core/recovery/RecoveryKeeper.h"
#include "core/recovery/RecoveryStore.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

// Recovery copies are kept in the store's default folder.
App::App(Menu &menu, Prompts &prompts, QObject *parent)
    : QObject(parent)
    , menu_(menu)
    , prompts_(prompts)
    , recovery_(std::make_unique<RecoveryStore>(RecoveryStore::defaultFolder()))
{
    bindMenuCommands();
    menu_.setApplicationClient(this);
    menu_.setRecentDocuments(recent_.paths());
}

App::~App()
{
    // Unregisters, so the menu no longer calls into this object once it is gone.
    menu_.setApplicationClient(nullptr);
}

void App::start(const QStringList &files)
{
    // The first window exists before the files are opened, so the first file can reuse it when it
    // is untouched.
    newWindow();
    for (const QString &file : files)
        openFile(file);
    offerRecovery();
}

void App::offerRecovery()
{
    for (const RecoveredDocument &document : OfferRecovery(*recovery_, prompts_, QApplication::activeWindow())) {
        // A window already showing that file, as read from disk, takes its changes.
        VolvelleWindow *window = windowShowing(document.documentPath);
        // A window showing the file with changes of its own is not overwritten.
        if (!window || window->document().modified())
            window = reusableWindow();
        if (!window)
            window = newWindow();
        window->showOpenedDocument(document.documentPath, document.contents, document.backimage);
        // The recovered contents differ from the file and have no history, so the document shows
        // as modified and no undo leads back to a saved state.
        window->history().markUnsaved();
        // The window's own keeper, made by watch, takes over the existing recovery copy instead of
        // starting a new one.
        if (auto *keeper = window->findChild<RecoveryKeeper *>())
            keeper->adopt(document.copyPath);
    }
}

VolvelleWindow *App::newWindow()
{
    auto *window = new VolvelleWindow(menu_, prompts_);
    watch(window);
    window->show();
    window->activateWindow();
    // The menu's enabled states follow the new window.
    menu_.updateEnabledStates();
    return window;
}

void App::bindMenuCommands()
{
    bind(MenuCommand::FileNew, [this] { _FileNew_Action(); });
    bind(MenuCommand::FileOpen, [this] { _FileOpen_Action(); });
    bindArray(MenuCommand::FileRecent, [this](int index) { _FileRecent_Action(index); });
    // Open Recent is enabled only while the recent list has entries.
    offer(MenuCommand::FileOpenRecent, [this] { return !recent_.paths().isEmpty(); });
    // The platform's quit runs: every window is asked to close in turn.
    offer(MenuCommand::FileQuit);
    bind(MenuCommand::HelpUserGuide, [this] { _HelpUserGuide_Action(); });
    bind(MenuCommand::HelpAbout, [this] { _HelpAbout_Action(); });
}

bool App::_FileRecent_Action(int index)
{
    // value() returns an empty string for an index out of range, which is then ignored.
    const QString path = recent_.paths().value(index);
    if (path.isEmpty())
        return true;
    // A path that is no longer a file is removed from the list and from the menu, and the user is
    // told.
    if (!QFileInfo(path).isFile()) {
        recent_.remove(path);
        menu_.setRecentDocuments(recent_.paths());
        prompts_.showMessage(QApplication::activeWindow(),
                             tr("The document %1 is no longer there, so it has been taken off Open Recent.")
                                 .arg(QDir::toNativeSeparators(path)));
        return true;
    }
    openFile(path);
    return true;
}

bool App::_HelpUserGuide_Action()
{
    // guide_ is a QPointer and becomes null once the guide window is deleted; then a new one is
    // made. Otherwise the one guide is brought forward.
    if (!guide_)
        guide_ = new UserGuideWindow;
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    return true;
}

bool App::_HelpAbout_Action()
{
    AboutOrbiscribe::showNewWithKeysOf(menu_);
    return true;
}

void App::remember(const QString &path)
{
    recent_.add(path);
    menu_.setRecentDocuments(recent_.paths());
}

void App::watch(VolvelleWindow *window)
{
    connect(window, &VolvelleWindow::openRequested, this, &App::openFile);
    connect(window, &VolvelleWindow::documentSaved, this, &App::remember);
    // The keeper is a child of the window, so it is deleted with it.
    auto *keeper = new RecoveryKeeper(*recovery_, window->document(), window->history(), window);
    connect(window, &VolvelleWindow::closed, keeper, &RecoveryKeeper::discard);
}

bool App::_FileNew_Action()
{
    newWindow();
    return true;
}

bool App::_FileOpen_Action()
{
    const QString path = prompts_.chooseOpenFile(QApplication::activeWindow(), {QStringLiteral("volvelle")});
    if (!path.isEmpty())
        openFile(path);
    return true;
}

VolvelleWindow *App::reusableWindow() const
{
    QList<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Counts visible top-level windows other than popups and those not shown on screen. An
        // open About or guide window also counts, which prevents reuse.
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup) && !w->testAttribute(Qt::WA_DontShowOnScreen))
            open.append(w);
    }
    // Reuse happens only when exactly one window is open.
    if (open.size() != 1)
        return nullptr;
    auto *window = qobject_cast<VolvelleWindow *>(open.first());
    // Reused only when that window is a document window whose IsEmpty() is true.
    return window && window->IsEmpty() ? window : nullptr;
}

VolvelleWindow *App::windowShowing(const QString &path) const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<VolvelleWindow *>(w);
        // IsSameFile decides whether the two paths are the same file, not a plain text comparison.
        if (window && window->isVisible() && IsSameFile(window->document().theFile(), path))
            return window;
    }
    return nullptr;
}

void App::bringToFront(VolvelleWindow &window)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

void App::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file already open is brought to the front, not opened a second time.
    if (VolvelleWindow *showing = windowShowing(absolute)) {
        bringToFront(*showing);
        remember(absolute);
        return;
    }
    VolvelleWindow *target = reusableWindow();
    // If no window can be reused, a new one is made but not shown. The unique_ptr deletes it when
    // the open fails.
    std::unique_ptr<VolvelleWindow> fresh;
    if (!target) {
        fresh = std::make_unique<VolvelleWindow>(menu_, prompts_);
        target = fresh.get();
    }
    const VolvelleFile::OpenResult result = VolvelleFile::open(absolute, target->document().contents());
    if (result.status != VolvelleFile::OpenStatus::Opened) {
        // The document stays as it was; a window made for this open goes again.
        prompts_.showMessage(QApplication::activeWindow(), result.message);
        return;
    }
    target->showOpenedDocument(absolute, result.contents, result.backimage);
    remember(absolute);
    // The new window is watched and shown only after a successful open. Ownership then passes to
    // Qt's window handling.
    if (fresh) {
        watch(target);
        fresh.release()->show();
        target->activateWindow();
    }
    menu_.updateEnabledStates();
}
