#pragma once

#include "ui/app/MenuCommand.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUndoGroup>
#include <map>
#include <memory>
#include <vector>

class MenuClient;
class QAction;
class QMenu;
class QMenuBar;

// The one menu bar shared by the application object and every window: six
// menus of commands. Every window's QMenuBar shows these same menus, so a
// check mark set anywhere is seen everywhere. A chosen item runs the front
// window's handler for its command, else the application's, else the default.
// An item is enabled while the front window or the application runs it and
// says it is available.
class Menu : public QObject
{
    Q_OBJECT

public:
    explicit Menu(QObject *parent = nullptr);
    ~Menu() override;

    // The command's item (the first element for an item array, the submenu's
    // own item for a submenu).
    QAction *item(MenuCommand command) const;
    // The elements of an item array (OneFont, OneSize, FileRecent), in menu order.
    QList<QAction *> itemArray(MenuCommand command) const;
    QMenu *submenu(MenuCommand command) const;
    const QList<QMenu *> &menus() const { return menus_; }
    // The item's object name ("FileSave", a separator's "UntitledMenu8").
    QString nameOf(const QAction *action) const;
    int indexOf(const QAction *action) const;

    // Shows the shared menus in a window's own menu bar.
    void installIn(QMenuBar &bar) const;

    // Gives the Font submenu one item per family; done once, however many
    // windows open, so no family is listed twice.
    void fillFonts(const QStringList &families);

    // Fills the Open Recent submenu: one FileRecent item per path, in order.
    void setRecentDocuments(const QStringList &paths);

    // The application object, asked when the front window does not run a command.
    void setApplicationClient(MenuClient *client) { appClient_ = client; }
    // Defaults to the active window; tests may fix it.
    void setFrontClientOverride(MenuClient *client) { frontOverride_ = client; }
    // A client that is going away is never asked again.
    void forgetClient(const MenuClient *client);

    // Recomputes every item's enabled state for the current front window.
    void updateEnabledStates();
    // Runs an item as if it were chosen; a disabled item does nothing.
    void choose(MenuCommand command, int index = -1);

private:
    QMenu *addMenu(const QString &objectName, const QString &caption);
    QMenu *addSubmenu(QMenu *parent, MenuCommand command, const QString &objectName, const QString &caption);
    QAction *addItem(QMenu *menu, MenuCommand command, const QString &objectName, const QString &caption,
                     const QString &shortcut = QString());
    // An item made elsewhere (Undo and Redo come from the undo group).
    void adopt(QAction *action, MenuCommand command, const QString &objectName, const QString &shortcut);
    void addSeparator(QMenu *menu, const QString &objectName);
    void addFileMenu();
    void addEditMenu();
    void addViewMenu();
    void addColumnsMenu();
    void addRowsMenu();
    void addHelpMenu();
    MenuClient *frontClient() const;
    void followFrontHistory(MenuClient *front);
    void dispatch(QAction *action);
    void quitWhenAllClose();

    std::vector<std::unique_ptr<QMenu>> ownedMenus_;
    QList<QMenu *> menus_;
    std::map<MenuCommand, QList<QAction *>> items_;
    std::map<MenuCommand, QMenu *> submenus_;
    std::map<const QAction *, MenuCommand> commands_;
    // One history per window; the front window's is the active one.
    QUndoGroup undoGroup_;
    MenuClient *appClient_ = nullptr;
    MenuClient *frontOverride_ = nullptr;
    bool fontsFilled_ = false;
};
