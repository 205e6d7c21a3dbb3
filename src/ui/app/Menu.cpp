#include "ui/app/Menu.h"

#include "ui/app/MenuClient.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

const char *const kSizeCaptions[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                     "16", "17", "18", "19", "20", "21", "22", "23", "24", "26",
                                     "28", "30", "32", "34", "36", "40", "44", "48"};

} // namespace

Menu::Menu(QObject *parent)
    : QObject(parent)
{
    Untitled1();
    Untitled2();
    addViewMenu();
    Untitled3();
    Untitled4();
    addHelpMenu();
    for (QMenu *menu : menus_)
        connect(menu, &QMenu::aboutToShow, this, &Menu::updateEnabledStates);
    connect(qApp, &QApplication::focusChanged, this, &Menu::updateEnabledStates);
    updateEnabledStates();
}

Menu::~Menu() = default;

QMenu *Menu::addMenu(const QString &name, const QString &caption)
{
    ownedMenus_.push_back(std::make_unique<QMenu>(caption));
    QMenu *menu = ownedMenus_.back().get();
    menu->setObjectName(name);
    menus_.append(menu);
    submenus_.insert(name, menu);
    info_.insert(menu->menuAction(), ItemInfo{name, false});
    return menu;
}

QAction *Menu::addItem(QMenu *menu, const QString &name, const QString &caption, const QString &shortcut,
                       bool autoEnable)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    items_[name].append(action);
    info_.insert(action, ItemInfo{name, autoEnable});
    connect(action, &QAction::triggered, this, [this, action] { dispatch(action); });
    return action;
}

void Menu::addSeparator(QMenu *menu, const QString &name, bool autoEnable)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    items_[name].append(separator);
    info_.insert(separator, ItemInfo{name, autoEnable});
}

void Menu::Untitled1()
{
    QMenu *file = addMenu(QStringLiteral("UntitledMenu4"), tr("File"));
    addItem(file, "FileNew", "New", "Ctrl+N", false);
    addItem(file, "FileOpen", "Open", "Ctrl+O", false);
    QMenu *recent = file->addMenu("Open Recent");
    recent->setObjectName("FileOpenRecent");
    submenus_.insert("FileOpenRecent", recent);
    info_.insert(recent->menuAction(), ItemInfo{"FileOpenRecent", false});
    addItem(file, "FileClose", "Close", "Ctrl+W", false);
    addItem(file, "FileSave", "Save", "Ctrl+S", false);
    addItem(file, "FileSaveAs", "Save As", "Ctrl+Shift+S", false);
    addSeparator(file, "UntitledMenu8", false);
    addItem(file, "FileImportData", "Import Data", "Ctrl+I", false);
    addItem(file, "FileExportData", "Export Data…", QString(), false);
    addItem(file, "FileImportBackdrop", "Import Backdrop", "Ctrl+B", false);
    addSeparator(file, "UntitledMenu7", true);
    addItem(file, "FileExportVolvelle", "Export Volvelle", "Ctrl+E", false);
    addItem(file, "FileExportForMaking", "Export for Making…", QString(), false);
    addSeparator(file, "UntitledMenu6", false);
    addItem(file, "FilePageSetup", "Page Setup", QString(), false);
    addItem(file, "FilePrint", "Print", "Ctrl+P", false);
    addItem(file, "FilePrintSheet", "Print Sheet…", QString(), false);
    addItem(file, "FilePreview", "Preview", "Ctrl+R", false);
    addSeparator(file, "UntitledMenu5", false);
    QAction *quit = addItem(file, "FileQuit", "Quit", "Ctrl+Q", true);
    quit->setMenuRole(QAction::QuitRole);
}

void Menu::Untitled2()
{
    QMenu *edit = addMenu(QStringLiteral("UntitledMenu1"), tr("Edit"));
    addItem(edit, "EditUndo", "Undo", "Ctrl+Z", false);
    QAction *redo = addItem(edit, "EditRedo", "Redo", "Ctrl+Shift+Z", false);
    QList<QKeySequence> redoKeys{QKeySequence(QStringLiteral("Ctrl+Shift+Z"))};
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redo->setShortcuts(redoKeys);
    addSeparator(edit, "UntitledMenu3", false);
    addItem(edit, "EditCut", "Cut", "Ctrl+X", false);
    addItem(edit, "EditCopy", "Copy", "Ctrl+C", false);
    addItem(edit, "EditPaste", "Paste", "Ctrl+V", false);
    addItem(edit, "EditClear", "Clear", "Del", false);
    addSeparator(edit, "UntitledMenu2", false);
    addItem(edit, "EditZeroAngle", "Zero Angle", QString(), true);
}

void Menu::addViewMenu()
{
    // Three lasting views, one checked at a time; the check marks follow the front window.
    QMenu *view = addMenu(QStringLiteral("ViewMenu"), tr("View"));
    auto *views = new QActionGroup(view);
    views->setExclusive(true);
    const char *const items[][3] = {{"ViewFrontLayer", "Front Layer", "Ctrl+1"},
                                    {"ViewTextLayer", "Text Layer", "Ctrl+2"},
                                    {"ViewAssembledWheel", "Assembled Wheel", "Ctrl+3"}};
    for (const auto &item : items) {
        QAction *action = addItem(view, item[0], item[1], item[2], true);
        action->setCheckable(true);
        views->addAction(action);
    }
    items_.value(QStringLiteral("ViewFrontLayer")).first()->setChecked(true);
}

void Menu::Untitled3()
{
    QMenu *columns = addMenu(QStringLiteral("Columns"), tr("Columns"));
    addItem(columns, "ColumnsInsert", "Insert", QString(), true);
    addItem(columns, "ColumnsDelete", "Delete", QString(), true);
    addSeparator(columns, "UntitledMenu0", true);
    addItem(columns, "ColumnsSetName", "Set Name", QString(), true);
    addItem(columns, "ColumnsGeometry", "Box Geometry...", QString(), false);
    addItem(columns, "ColumnsArrangeWindows", "Arrange Windows", "Ctrl+Shift+A", false);

    QMenu *font = columns->addMenu("Font");
    font->setObjectName("ColumnsFont");
    submenus_.insert("ColumnsFont", font);
    info_.insert(font->menuAction(), ItemInfo{"ColumnsFont", true});
    addItem(font, "OneFont", "OneFont", QString(), true)->setCheckable(true);

    QMenu *size = columns->addMenu("Size");
    size->setObjectName("ColumnsSize");
    submenus_.insert("ColumnsSize", size);
    info_.insert(size->menuAction(), ItemInfo{"ColumnsSize", true});
    for (const char *caption : kSizeCaptions)
        addItem(size, "OneSize", QString::fromLatin1(caption), QString(), true)->setCheckable(true);

    addItem(columns, "ColumnsShowPicture", "Show Picture", QString(), true)->setCheckable(true);
}

void Menu::Untitled4()
{
    QMenu *rows = addMenu(QStringLiteral("Rows"), tr("Rows"));
    addItem(rows, "RowsInsert", "Insert", QString(), true);
    addItem(rows, "RowsDelete", "Delete", QString(), true);
    addSeparator(rows, "UntitledMenu9", false);
    addItem(rows, "RowsFillDown", "Fill Down", "Ctrl+D", false);
    addItem(rows, "RowsFillSeries", "Fill Series…", QString(), false);
    QAction *about = addItem(rows, "AppleAboutOrbiscribe", "About Orbiscribe", QString(), false);
    about->setMenuRole(QAction::AboutRole);
}

void Menu::addHelpMenu()
{
    QMenu *help = addMenu(QStringLiteral("Help"), tr("Help"));
    addItem(help, "HelpUserGuide", "User Guide", "F1", false)->setMenuRole(QAction::NoRole);
    // The About item of the Rows menu is the one the platform may move.
    addItem(help, "HelpAbout", "About Orbiscribe", QString(), false)->setMenuRole(QAction::NoRole);
}

void Menu::setRecentDocuments(const QStringList &paths)
{
    QMenu *recent = submenus_.value(QStringLiteral("FileOpenRecent"));
    for (QAction *old : items_.take(QStringLiteral("FileRecent"))) {
        info_.remove(old);
        recent->removeAction(old);
        // It may be the very item being chosen right now.
        old->deleteLater();
    }
    for (const QString &path : paths) {
        const QFileInfo file(path);
        QAction *action = addItem(recent, QStringLiteral("FileRecent"),
                                  QString(file.fileName()).replace(QLatin1Char('&'), QStringLiteral("&&")) + QStringLiteral("  (") + QDir::toNativeSeparators(file.path()).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                      + QLatin1Char(')'),
                                  QString(), true);
        action->setMenuRole(QAction::NoRole);
        action->setData(path);
    }
    updateEnabledStates();
}

QAction *Menu::item(const QString &name) const
{
    const auto found = items_.constFind(name);
    if (found != items_.constEnd() && !found->isEmpty())
        return found->first();
    if (QMenu *menu = submenus_.value(name))
        return menu->menuAction();
    return nullptr;
}

QList<QAction *> Menu::itemArray(const QString &name) const
{
    return items_.value(name);
}

QMenu *Menu::submenu(const QString &name) const
{
    return submenus_.value(name);
}

bool Menu::isAutoEnabled(const QAction *action) const
{
    return info_.value(action).autoEnable;
}

QString Menu::nameOf(const QAction *action) const
{
    return info_.value(action).name;
}

int Menu::indexOf(const QAction *action) const
{
    return items_.value(nameOf(action)).indexOf(const_cast<QAction *>(action));
}

void Menu::installIn(QMenuBar &bar) const
{
    for (QMenu *menu : menus_)
        bar.addMenu(menu);
}

void Menu::fillFonts(const QStringList &families)
{
    if (fontsFilled_ || families.isEmpty())
        return;
    fontsFilled_ = true;
    QMenu *font = submenus_.value("ColumnsFont");
    QList<QAction *> &fonts = items_["OneFont"];
    fonts.first()->setText(families.first());
    for (int i = 1; i < families.size(); ++i)
        addItem(font, "OneFont", families.at(i), QString(), true)->setCheckable(true);
    updateEnabledStates();
}

MenuClient *Menu::frontClient() const
{
    if (frontOverride_)
        return frontOverride_;
    QWidget *front = QApplication::activeWindow();
    if (!front) {
        // Between a window's opening and its activation the last shown window is in front.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible() && dynamic_cast<MenuClient *>(w))
                front = w;
    }
    return dynamic_cast<MenuClient *>(front);
}

void Menu::forgetClient(const MenuClient *client)
{
    if (frontOverride_ == client)
        frontOverride_ = nullptr;
    if (appClient_ == client)
        appClient_ = nullptr;
}

void Menu::enable(const QString &name)
{
    if (QMenu *menu = submenus_.value(name)) {
        menu->menuAction()->setEnabled(true);
        return;
    }
    for (QAction *action : items_.value(name))
        action->setEnabled(true);
}

void Menu::updateEnabledStates()
{
    MenuClient *front = frontClient();
    // A window names the step it would undo; without one the items are plain.
    item(QStringLiteral("EditUndo"))->setText(tr("Undo"));
    item(QStringLiteral("EditRedo"))->setText(tr("Redo"));
    for (auto it = info_.constBegin(); it != info_.constEnd(); ++it) {
        QAction *action = const_cast<QAction *>(it.key());
        const bool topMenu = menus_.contains(action->menu());
        if (topMenu || action->isSeparator())
            continue;
        const QString &name = it->name;
        const bool handled = (front && front->hasMenuHandler(name))
                             || (appClient_ && appClient_->hasMenuHandler(name));
        action->setEnabled(it->autoEnable && handled);
    }
    if (front)
        front->Event_EnableMenuItems(*this);
    if (appClient_)
        appClient_->Event_EnableMenuItems(*this);
}

void Menu::quitWhenAllClose()
{
    // Every window is asked in turn; a refusal stops the quit. Where the
    // program would otherwise keep running without windows, it ends here.
    QApplication::closeAllWindows();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup)
            return;
    QCoreApplication::quit();
}

void Menu::choose(const QString &name, int index)
{
    const QList<QAction *> actions = items_.value(name);
    if (actions.isEmpty())
        return;
    // Triggering flips a checkable item first, exactly as choosing it does.
    actions.value(qMax(0, index), actions.first())->trigger();
}

void Menu::dispatch(QAction *action)
{
    const QString name = nameOf(action);
    const int index = indexOf(action);
    bool handled = false;
    MenuClient *front = frontClient();
    if (front)
        front->commitPendingEdits();
    if (front && front->hasMenuHandler(name))
        handled = front->handleMenuCommand(name, index);
    if (!handled && appClient_ && appClient_->hasMenuHandler(name))
        handled = appClient_->handleMenuCommand(name, index);
    if (!handled && name == QLatin1String("FileQuit"))
        quitWhenAllClose();
    updateEnabledStates();
}
