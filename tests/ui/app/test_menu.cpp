#include "ui/app/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// The shared menu bar: every item in display order with its caption,
// shortcut and automatic enabling, and the one set of menus every window shows.
class MenuTest : public QObject
{
    Q_OBJECT

    struct Item
    {
        const char *name;
        const char *caption;
        const char *shortcut;
        bool autoEnable;
    };

    static QList<Item> expectedItems(const QString &menuName)
    {
        if (menuName == "UntitledMenu4")
            return {{"FileNew", "New", "Ctrl+N", false},
                    {"FileOpen", "Open", "Ctrl+O", false},
                    {"FileOpenRecent", "Open Recent", "", false},
                    {"FileClose", "Close", "Ctrl+W", false},
                    {"FileSave", "Save", "Ctrl+S", false},
                    {"FileSaveAs", "Save As", "Ctrl+Shift+S", false},
                    {"UntitledMenu8", "-", "", false},
                    {"FileImportData", "Import Data", "Ctrl+I", false},
                    {"FileExportData", "Export Data…", "", false},
                    {"FileImportBackdrop", "Import Backdrop", "Ctrl+B", false},
                    {"UntitledMenu7", "-", "", true},
                    {"FileExportVolvelle", "Export Volvelle", "Ctrl+E", false},
                    {"FileExportForMaking", "Export for Making…", "", false},
                    {"UntitledMenu6", "-", "", false},
                    {"FilePageSetup", "Page Setup", "", false},
                    {"FilePrint", "Print", "Ctrl+P", false},
                    {"FilePrintSheet", "Print Sheet…", "", false},
                    {"FilePreview", "Preview", "Ctrl+R", false},
                    {"UntitledMenu5", "-", "", false},
                    {"FileQuit", "Quit", "Ctrl+Q", true}};
        if (menuName == "UntitledMenu1")
            return {{"EditUndo", "Undo", "Ctrl+Z", false},   {"EditRedo", "Redo", "Ctrl+Shift+Z", false},
                    {"UntitledMenu3", "-", "", false},
                    {"EditCut", "Cut", "Ctrl+X", false},     {"EditCopy", "Copy", "Ctrl+C", false},
                    {"EditPaste", "Paste", "Ctrl+V", false}, {"EditClear", "Clear", "Del", false},
                    {"UntitledMenu2", "-", "", false},       {"EditZeroAngle", "Zero Angle", "", true}};
        if (menuName == "ViewMenu")
            return {{"ViewFrontLayer", "Front Layer", "Ctrl+1", true},
                    {"ViewTextLayer", "Text Layer", "Ctrl+2", true},
                    {"ViewAssembledWheel", "Assembled Wheel", "Ctrl+3", true}};
        if (menuName == "Columns")
            return {{"ColumnsInsert", "Insert", "", true},   {"ColumnsDelete", "Delete", "", true},
                    {"UntitledMenu0", "-", "", true},        {"ColumnsSetName", "Set Name", "", true},
                    {"ColumnsGeometry", "Box Geometry...", "", false},
                    {"ColumnsArrangeWindows", "Arrange Windows", "Ctrl+Shift+A", false},
                    {"ColumnsFont", "Font", "", true},       {"ColumnsSize", "Size", "", true},
                    {"ColumnsShowPicture", "Show Picture", "", true}};
        if (menuName == "Help")
            return {{"HelpUserGuide", "User Guide", "F1", false}, {"HelpAbout", "About Orbiscribe", "", false}};
        return {{"RowsInsert", "Insert", "", true},
                {"RowsDelete", "Delete", "", true},
                {"UntitledMenu9", "-", "", false},
                {"RowsFillDown", "Fill Down", "Ctrl+D", false},
                {"RowsFillSeries", "Fill Series…", "", false},
                {"AppleAboutOrbiscribe", "About Orbiscribe", "", false}};
    }

private slots:
    void menusHoldEveryItemInOrder()
    {
        Menu menu;
        const QStringList menuNames{"UntitledMenu4", "UntitledMenu1", "ViewMenu", "Columns", "Rows", "Help"};
        const QStringList captions{"File", "Edit", "View", "Columns", "Rows", "Help"};
        QCOMPARE(int(menu.menus().size()), 6);
        for (int m = 0; m < 6; ++m) {
            QMenu *shown = menu.menus()[m];
            QCOMPARE(shown->objectName(), menuNames[m]);
            QCOMPARE(shown->title(), captions[m]);
            const QList<QAction *> actions = shown->actions();
            const QList<Item> expected = expectedItems(menuNames[m]);
            QCOMPARE(actions.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i) {
                const Item &item = expected[i];
                QAction *action = actions[i];
                QCOMPARE(menu.nameOf(action), QString::fromLatin1(item.name));
                if (QString::fromLatin1(item.caption) == "-")
                    QVERIFY(action->isSeparator());
                else
                    QCOMPARE(action->text(), QString::fromUtf8(item.caption));
                QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
                QCOMPARE(menu.isAutoEnabled(action), item.autoEnable);
                // The one checked item at the start: the editing view.
                QCOMPARE(action->isChecked(), QString::fromLatin1(item.name) == "ViewFrontLayer");
            }
        }
    }

    void sizeSubmenuHasTwentyEightSizes()
    {
        Menu menu;
        QStringList captions;
        for (QAction *size : menu.itemArray("OneSize"))
            captions << size->text();
        QCOMPARE(captions, QStringList({"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                        "16", "17", "18", "19", "20", "21", "22", "23", "24", "26",
                                        "28", "30", "32", "34", "36", "40", "44", "48"}));
        QCOMPARE(menu.submenu("ColumnsSize")->actions().size(), 28);
    }

    void fontsAreFilledOnce()
    {
        Menu menu;
        QCOMPARE(menu.itemArray("OneFont").size(), 1);
        QCOMPARE(menu.item("OneFont")->text(), QStringLiteral("OneFont"));
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        QStringList captions;
        for (QAction *font : menu.itemArray("OneFont"))
            captions << font->text();
        QCOMPARE(captions, QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(menu.submenu("ColumnsFont")->actions().size(), 3);
        QCOMPARE(menu.indexOf(menu.itemArray("OneFont")[2]), 2);
    }

    void everyWindowShowsTheSameMenus()
    {
        Menu menu;
        QMenuBar first;
        QMenuBar second;
        menu.installIn(first);
        menu.installIn(second);
        QCOMPARE(first.actions().size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(first.actions()[i]->menu(), second.actions()[i]->menu());
        menu.item("ColumnsShowPicture")->setChecked(true);
        QVERIFY(second.actions()[3]->menu()->actions().last()->isChecked());
    }
};

QTEST_MAIN(MenuTest)
#include "test_menu.moc"
