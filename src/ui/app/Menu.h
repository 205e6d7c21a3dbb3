#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class MenuClient;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The one menu bar shared by the application object and every window: five
// menus of named items. Every window's QMenuBar shows these same menus, so a
// check mark set anywhere is seen everywhere. A chosen item runs the front
// window's handler for its name, else the application's, else the default.
class Menu : public QObject
{
    Q_OBJECT

public:
    explicit Menu(QObject *parent = nullptr);
    ~Menu() override;

    // The item of that name (the first element for an item array).
    QAction *item(const QString &name) const;
    // The elements of an item array such as "OneFont" or "OneSize", in menu order.
    QList<QAction *> itemArray(const QString &name) const;
    QMenu *submenu(const QString &name) const;
    const QList<QMenu *> &menus() const { return menus_; }
    bool isAutoEnabled(const QAction *action) const;
    QString nameOf(const QAction *action) const;
    int indexOf(const QAction *action) const;

    // Shows the shared menus in a window's own menu bar.
    void installIn(QMenuBar &bar) const;

    // Gives the Font submenu one item per family; done once, however many
    // windows open, so no family is listed twice.
    void fillFonts(const QStringList &families);

    // Fills the Open Recent submenu: one "FileRecent" item per path, in order.
    void setRecentDocuments(const QStringList &paths);

    // The application object, asked when the front window does not handle an item.
    void setApplicationClient(MenuClient *client) { appClient_ = client; }
    // Defaults to the active window; tests may fix it.
    void setFrontClientOverride(MenuClient *client) { frontOverride_ = client; }
    // A client that is going away is never asked again.
    void forgetClient(const MenuClient *client);

    // Recomputes every item's enabled state for the current front window.
    void updateEnabledStates();
    // Runs an item as if it were chosen; a disabled item does nothing.
    void choose(const QString &name, int index = -1);

    // Used by enabling handlers: enabling only, nothing disables.
    void enable(const QString &name);

private:
    struct ItemInfo
    {
        QString name;
        bool autoEnable = false;
    };

    QMenu *addMenu(const QString &name, const QString &caption);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QString &shortcut, bool autoEnable);
    void addSeparator(QMenu *menu, const QString &name, bool autoEnable);
    MenuClient *frontClient() const;
    void dispatch(QAction *action);
    void quitWhenAllClose();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void addHelpMenu();
    void addViewMenu();

    std::vector<std::unique_ptr<QMenu>> ownedMenus_;
    QList<QMenu *> menus_;
    QHash<QString, QList<QAction *>> items_;
    QHash<const QAction *, ItemInfo> info_;
    QHash<QString, QMenu *> submenus_;
    MenuClient *appClient_ = nullptr;
    MenuClient *frontOverride_ = nullptr;
    bool fontsFilled_ = false;
    bool dispatching_ = false;
};
