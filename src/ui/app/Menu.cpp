/*
 * Builds the six shared menus once, keeps them for the program's life, and records in maps which
 * command each item stands for and where it sits among that command's items. A chosen item goes to
 * dispatch, which commits the front client's pending edits and then asks the front window's client
 * and the application client, in that order, to run the command. Enabled states, the undo captions
 * and the check marks are recomputed when a top-level menu opens, when focus moves and after each
 * command, so shortcuts also see current states. Undo and Redo come from a QUndoGroup whose active
 * stack follows the front window.
 */
#include "ui/app/Menu.h"

#include "ui/app/MenuClient.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <QWidget>

namespace {

// Captions of the Size submenu, one OneSize item each in this order, so the index a client
// receives is the position here: "6" is 0 and "26" is 19.
const char *const kSizeCaptions[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                     "16", "17", "18", "19", "20", "21", "22", "23", "24", "26",
                                     "28", "30", "32", "34", "36", "40", "44", "48"};

// A single & in a menu caption marks a mnemonic; doubling shows it as typed, so a file named
// "R&D.vol" becomes "R&&D.vol" and reads "R&D.vol".
QString escapedAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A missing client (no front window, or no application client set yet) makes nothing available.
bool availableIn(const MenuClient *client, MenuCommand command)
{
    return client && client->isAvailable(command);
}

} // namespace

// All menus must exist before the loop below walks menus_; at construction no client is set, so
// the first update disables every item.
Menu::Menu(QObject *parent)
    : QObject(parent)
{
    addFileMenu();
    addEditMenu();
    addViewMenu();
    addColumnsMenu();
    addRowsMenu();
    addHelpMenu();
    for (QMenu *menu : menus_)
        connect(menu, &QMenu::aboutToShow, this, &Menu::updateEnabledStates);
    // Focus moves when another window comes to the front, which is the only signal that a shortcut
    // pressed without opening a menu will see the new window's states.
    connect(qApp, &QApplication::focusChanged, this, &Menu::updateEnabledStates);
    updateEnabledStates();
}

// Without the clear, members die in reverse declaration order, so undoGroup_ would be destroyed
// before ownedMenus_.
Menu::~Menu()
{
    // The undo items belong to the Edit menu and go with it, before the group they follow.
    ownedMenus_.clear();
}

// Top-level menus have no QObject parent and are owned through ownedMenus_; menus_ keeps their
// creation order, which installIn uses for the menu bar.
QMenu *Menu::addMenu(const QString &objectName, const QString &caption)
{
    ownedMenus_.push_back(std::make_unique<QMenu>(caption));
    QMenu *menu = ownedMenus_.back().get();
    menu->setObjectName(objectName);
    menus_.append(menu);
    return menu;
}

// The submenu is owned by its parent menu. Its own item enters commands_, so it is enabled like
// any item, but not items_, so item() finds it through submenus_ and indexOf gives -1 for it.
QMenu *Menu::addSubmenu(QMenu *parent, MenuCommand command, const QString &objectName, const QString &caption)
{
    QMenu *submenu = parent->addMenu(caption);
    submenu->setObjectName(objectName);
    submenu->menuAction()->setObjectName(objectName);
    submenus_[command] = submenu;
    commands_[submenu->menuAction()] = command;
    return submenu;
}

QAction *Menu::addItem(QMenu *menu, MenuCommand command, const QString &objectName, const QString &caption,
                       const QString &shortcut)
{
    QAction *action = menu->addAction(caption);
    adopt(action, command, objectName, shortcut);
    return action;
}

// Items sharing a command are appended in menu order, which is what makes indexOf the element's
// index; the lambda keeps the action so dispatch knows which element was chosen.
void Menu::adopt(QAction *action, MenuCommand command, const QString &objectName, const QString &shortcut)
{
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    items_[command].append(action);
    commands_[action] = command;
    connect(action, &QAction::triggered, this, [this, action] { dispatch(action); });
}

// Separators never enter commands_, so updateEnabledStates leaves them alone.
void Menu::addSeparator(QMenu *menu, const QString &objectName)
{
    menu->addSeparator()->setObjectName(objectName);
}

void Menu::addFileMenu()
{
    QMenu *file = addMenu(QStringLiteral("UntitledMenu4"), tr("File"));
    addItem(file, MenuCommand::FileNew, "FileNew", "New", "Ctrl+N");
    addItem(file, MenuCommand::FileOpen, "FileOpen", "Open", "Ctrl+O");
    // Starts empty; setRecentDocuments fills it.
    addSubmenu(file, MenuCommand::FileOpenRecent, "FileOpenRecent", "Open Recent");
    addItem(file, MenuCommand::FileClose, "FileClose", "Close", "Ctrl+W");
    addItem(file, MenuCommand::FileSave, "FileSave", "Save", "Ctrl+S");
    addItem(file, MenuCommand::FileSaveAs, "FileSaveAs", "Save As", "Ctrl+Shift+S");
    addSeparator(file, "UntitledMenu8");
    addItem(file, MenuCommand::FileImportData, "FileImportData", "Import Data", "Ctrl+I");
    addItem(file, MenuCommand::FileExportData, "FileExportData", "Export Data…");
    addItem(file, MenuCommand::FileImportBackdrop, "FileImportBackdrop", "Import Backdrop", "Ctrl+B");
    addSeparator(file, "UntitledMenu7");
    addItem(file, MenuCommand::FileExportVolvelle, "FileExportVolvelle", "Export Volvelle", "Ctrl+E");
    addItem(file, MenuCommand::FileExportForMaking, "FileExportForMaking", "Export for Making…");
    addSeparator(file, "UntitledMenu6");
    addItem(file, MenuCommand::FilePageSetup, "FilePageSetup", "Page Setup");
    addItem(file, MenuCommand::FilePrint, "FilePrint", "Print", "Ctrl+P");
    addItem(file, MenuCommand::FilePrintSheet, "FilePrintSheet", "Print Sheet…");
    addItem(file, MenuCommand::FilePreview, "FilePreview", "Preview", "Ctrl+R");
    addSeparator(file, "UntitledMenu5");
    // QuitRole lets the platform move Quit to where it expects it, such as the application menu on
    // macOS.
    addItem(file, MenuCommand::FileQuit, "FileQuit", "Quit", "Ctrl+Q")->setMenuRole(QAction::QuitRole);
}

void Menu::addEditMenu()
{
    QMenu *edit = addMenu(QStringLiteral("UntitledMenu1"), tr("Edit"));
    // The group names the front window's next step ("Undo Move Box"). Typing
    // and a drag under way become steps before any command runs, so the
    // items run through the menu's dispatch rather than straight to the group.
    QAction *undo = undoGroup_.createUndoAction(edit);
    QAction *redo = undoGroup_.createRedoAction(edit);
    // The group's own connection would undo at once, before pending typing is committed and
    // without asking the clients; removing it leaves dispatch as the only path.
    disconnect(undo, &QAction::triggered, &undoGroup_, nullptr);
    disconnect(redo, &QAction::triggered, &undoGroup_, nullptr);
    edit->addAction(undo);
    edit->addAction(redo);
    adopt(undo, MenuCommand::EditUndo, "EditUndo", "Ctrl+Z");
    adopt(redo, MenuCommand::EditRedo, "EditRedo", "Ctrl+Shift+Z");
    // Ctrl+Shift+Z goes first so it stays the shortcut shown; the platform's Redo keys follow
    // without duplicates, and setShortcuts replaces the single key adopt set.
    QList<QKeySequence> redoKeys{QKeySequence(QStringLiteral("Ctrl+Shift+Z"))};
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redo->setShortcuts(redoKeys);
    addSeparator(edit, "UntitledMenu3");
    addItem(edit, MenuCommand::EditCut, "EditCut", "Cut", "Ctrl+X");
    addItem(edit, MenuCommand::EditCopy, "EditCopy", "Copy", "Ctrl+C");
    addItem(edit, MenuCommand::EditPaste, "EditPaste", "Paste", "Ctrl+V");
    addItem(edit, MenuCommand::EditClear, "EditClear", "Clear", "Del");
    addSeparator(edit, "UntitledMenu2");
    addItem(edit, MenuCommand::EditZeroAngle, "EditZeroAngle", "Zero Angle");
}

void Menu::addViewMenu()
{
    // Four lasting views, one checked at a time; the check marks follow the front window.
    QMenu *view = addMenu(QStringLiteral("ViewMenu"), tr("View"));
    // Owned by the View menu; exclusive, so checking one view unchecks the other three.
    auto *views = new QActionGroup(view);
    views->setExclusive(true);
    const struct
    {
        MenuCommand command;
        const char *name;
        const char *caption;
        const char *shortcut;
    } items[] = {{MenuCommand::ViewFrontLayer, "ViewFrontLayer", "Front Layer", "Ctrl+1"},
                 {MenuCommand::ViewTextLayer, "ViewTextLayer", "Text Layer", "Ctrl+2"},
                 {MenuCommand::ViewAssembledWheel, "ViewAssembledWheel", "Assembled Wheel", "Ctrl+3"},
                 {MenuCommand::ViewBackFace, "ViewBackFace", "Back Face", "Ctrl+4"}};
    for (const auto &item : items) {
        QAction *action = addItem(view, item.command, item.name, item.caption, item.shortcut);
        action->setCheckable(true);
        views->addAction(action);
    }
    // Front Layer is checked before any window exists; clients' showStateIn can move the mark
    // later.
    item(MenuCommand::ViewFrontLayer)->setChecked(true);

    // Not a view of its own: the assembled wheel seen from its back.
    addSeparator(view, "UntitledMenu10");
    // Outside the exclusive group, so checking it does not clear the chosen view.
    addItem(view, MenuCommand::ViewTurnOver, "ViewTurnOver", "Turn Over", "Ctrl+T")->setCheckable(true);
}

void Menu::addColumnsMenu()
{
    QMenu *columns = addMenu(QStringLiteral("Columns"), tr("Columns"));
    addItem(columns, MenuCommand::ColumnsInsert, "ColumnsInsert", "Insert");
    addItem(columns, MenuCommand::ColumnsDelete, "ColumnsDelete", "Delete");
    addSeparator(columns, "UntitledMenu0");
    addItem(columns, MenuCommand::ColumnsSetName, "ColumnsSetName", "Set Name");
    addItem(columns, MenuCommand::ColumnsGeometry, "ColumnsGeometry", "Box Geometry...");
    addItem(columns, MenuCommand::ColumnsMoveToOtherFace, "ColumnsMoveToOtherFace", "Move to Other Face");
    addItem(columns, MenuCommand::ColumnsArrangeWindows, "ColumnsArrangeWindows", "Arrange Windows", "Ctrl+Shift+A");

    QMenu *font = addSubmenu(columns, MenuCommand::ColumnsFont, "ColumnsFont", "Font");
    // A placeholder captioned "OneFont" until fillFonts renames it to the first family.
    addItem(font, MenuCommand::OneFont, "OneFont", "OneFont")->setCheckable(true);

    QMenu *size = addSubmenu(columns, MenuCommand::ColumnsSize, "ColumnsSize", "Size");
    // All 28 sizes share the OneSize command, so a handler tells them apart only by index.
    for (const char *caption : kSizeCaptions)
        addItem(size, MenuCommand::OneSize, "OneSize", QString::fromLatin1(caption))->setCheckable(true);

    addItem(columns, MenuCommand::ColumnsShowPicture, "ColumnsShowPicture", "Show Picture")->setCheckable(true);
}

void Menu::addRowsMenu()
{
    QMenu *rows = addMenu(QStringLiteral("Rows"), tr("Rows"));
    addItem(rows, MenuCommand::RowsInsert, "RowsInsert", "Insert");
    addItem(rows, MenuCommand::RowsDelete, "RowsDelete", "Delete");
    addSeparator(rows, "UntitledMenu9");
    addItem(rows, MenuCommand::RowsFillDown, "RowsFillDown", "Fill Down", "Ctrl+D");
    addItem(rows, MenuCommand::RowsFillSeries, "RowsFillSeries", "Fill Series…");
    // AboutRole lets the platform move this item into its application menu.
    addItem(rows, MenuCommand::AppleAboutOrbiscribe, "AppleAboutOrbiscribe", "About Orbiscribe")
        ->setMenuRole(QAction::AboutRole);
}

void Menu::addHelpMenu()
{
    QMenu *help = addMenu(QStringLiteral("Help"), tr("Help"));
    addItem(help, MenuCommand::HelpUserGuide, "HelpUserGuide", "User Guide", "F1")->setMenuRole(QAction::NoRole);
    // The About item of the Rows menu is the one the platform may move.
    addItem(help, MenuCommand::HelpAbout, "HelpAbout", "About Orbiscribe")->setMenuRole(QAction::NoRole);
}

void Menu::setRecentDocuments(const QStringList &paths)
{
    QMenu *recent = submenu(MenuCommand::FileOpenRecent);
    // Old items leave commands_ first so neither dispatch nor updateEnabledStates reaches them
    // again.
    for (QAction *old : items_[MenuCommand::FileRecent]) {
        commands_.erase(old);
        recent->removeAction(old);
        // It may be the very item being chosen right now.
        old->deleteLater();
    }
    // Erasing the list before adding means the new items are indexed from 0 in path order.
    items_.erase(MenuCommand::FileRecent);
    for (const QString &path : paths) {
        const QFileInfo file(path);
        // A path such as "Plans/Wheel.vol" gives the caption "Wheel.vol  (Plans)", with native
        // separators; the full path stays in the item's data for the handler.
        QAction *action = addItem(recent, MenuCommand::FileRecent, QStringLiteral("FileRecent"),
                                  escapedAmpersands(file.fileName()) + QStringLiteral("  (")
                                      + escapedAmpersands(QDir::toNativeSeparators(file.path())) + QLatin1Char(')'));
        action->setMenuRole(QAction::NoRole);
        action->setData(path);
    }
    updateEnabledStates();
}

// Returns nullptr only for a command that has neither items nor a submenu.
QAction *Menu::item(MenuCommand command) const
{
    const auto found = items_.find(command);
    if (found != items_.end() && !found->second.isEmpty())
        return found->second.first();
    if (QMenu *menu = submenu(command))
        return menu->menuAction();
    return nullptr;
}

QList<QAction *> Menu::itemArray(MenuCommand command) const
{
    const auto found = items_.find(command);
    return found != items_.end() ? found->second : QList<QAction *>();
}

QMenu *Menu::submenu(MenuCommand command) const
{
    const auto found = submenus_.find(command);
    return found != submenus_.end() ? found->second : nullptr;
}

QString Menu::nameOf(const QAction *action) const
{
    return action->objectName();
}

int Menu::indexOf(const QAction *action) const
{
    const auto found = commands_.find(action);
    // The action's position among its command's items, e.g. 2 for the third size ("8"); -1 for an
    // action not registered, or for a submenu's item.
    return found != commands_.end() ? int(itemArray(found->second).indexOf(const_cast<QAction *>(action))) : -1;
}

// Every bar is given the same QMenu objects, which is why a check mark shows in every window.
void Menu::installIn(QMenuBar &bar) const
{
    for (QMenu *menu : menus_)
        bar.addMenu(menu);
}

void Menu::fillFonts(const QStringList &families)
{
    // An empty list leaves fontsFilled_ unset, so a later call with families can still fill the
    // submenu.
    if (fontsFilled_ || families.isEmpty())
        return;
    fontsFilled_ = true;
    QMenu *font = submenu(MenuCommand::ColumnsFont);
    item(MenuCommand::OneFont)->setText(families.first());
    // With {"Serif", "Sans"} the placeholder becomes "Serif" at index 0 and one new item "Sans"
    // gets index 1.
    for (int i = 1; i < families.size(); ++i)
        addItem(font, MenuCommand::OneFont, QStringLiteral("OneFont"), families.at(i))->setCheckable(true);
    updateEnabledStates();
}

MenuClient *Menu::frontClient() const
{
    if (frontOverride_)
        return frontOverride_;
    // An active window that is not a MenuClient, such as a dialog, yields nullptr, leaving only
    // the application client's commands.
    QWidget *front = QApplication::activeWindow();
    if (!front) {
        // Between a window's opening and its activation the last shown window is in front.
        const auto windows = QApplication::topLevelWidgets();
        // Later widgets in the list replace earlier ones, so the last visible client found wins.
        for (QWidget *w : windows)
            if (w->isVisible() && dynamic_cast<MenuClient *>(w))
                front = w;
    }
    return dynamic_cast<MenuClient *>(front);
}

void Menu::forgetClient(const MenuClient *client)
{
    // Only the pointers the menu stores are cleared; the front window is looked up afresh on each
    // use.
    if (frontOverride_ == client)
        frontOverride_ = nullptr;
    if (appClient_ == client)
        appClient_ = nullptr;
}

void Menu::followFrontHistory(MenuClient *front)
{
    // A window's stack joins the group the first time it is in front; with no front client no
    // stack is active.
    QUndoStack *stack = front ? front->undoStack() : nullptr;
    if (stack && !undoGroup_.stacks().contains(stack))
        undoGroup_.addStack(stack);
    undoGroup_.setActiveStack(stack);
    QAction *undo = item(MenuCommand::EditUndo);
    QAction *redo = item(MenuCommand::EditRedo);
    if (front && front->holdsUnrecordedTyping()) {
        // The typing becomes a step before any command runs, so Undo takes it
        // back and nothing is left to redo.
        undo->setText(tr("Undo Typing"));
        redo->setText(tr("Redo"));
    } else {
        // The group's own captions, in case typing was named before.
        emit undoGroup_.undoTextChanged(undoGroup_.undoText());
        emit undoGroup_.redoTextChanged(undoGroup_.redoText());
    }
}

void Menu::updateEnabledStates()
{
    MenuClient *front = frontClient();
    // The history is switched first so Undo and Redo captions match the window whose states
    // follow.
    followFrontHistory(front);
    for (const auto &[action, command] : commands_)
        const_cast<QAction *>(action)->setEnabled(availableIn(front, command) || availableIn(appClient_, command));
    if (front)
        front->showStateIn(*this);
    // The application's check marks are set last, so they win on any item both clients mark.
    if (appClient_)
        appClient_->showStateIn(*this);
}

void Menu::quitWhenAllClose()
{
    // Every window is asked in turn; a refusal stops the quit. Where the
    // program would otherwise keep running without windows, it ends here.
    QApplication::closeAllWindows();
    // A visible window still open after closeAllWindows means one refused, so the program keeps
    // running.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup)
            return;
    QCoreApplication::quit();
}

void Menu::choose(MenuCommand command, int index)
{
    const QList<QAction *> actions = itemArray(command);
    if (actions.isEmpty())
        return;
    // Triggering flips a checkable item first, exactly as choosing it does.
    actions.value(qMax(0, index), actions.first())->trigger();
}

void Menu::dispatch(QAction *action)
{
    const auto found = commands_.find(action);
    // A recent item removed while its trigger was still pending is no longer in commands_ and is
    // ignored.
    if (found == commands_.end())
        return;
    const MenuCommand command = found->second;
    const int index = qMax(0, indexOf(action));
    MenuClient *front = frontClient();
    // Committing first makes open typing a step, so Undo and Save act on it.
    if (front)
        front->commitPendingEdits();
    // run ignores availability; a client that only offers a command has no handler and returns
    // false, passing it on.
    const bool handled = (front && front->run(command, index)) || (appClient_ && appClient_->run(command, index));
    // Quit is only offered by clients, so with no handler the menu closes the windows itself.
    if (!handled && command == MenuCommand::FileQuit)
        quitWhenAllClose();
    // The command may have changed what is available, so states are refreshed at once.
    updateEnabledStates();
}
