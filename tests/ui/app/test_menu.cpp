#include "ui/app/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// The shared menu bar: every item in display order with its caption and
// shortcut, enabling by the client in front, and the one set of menus every
// window shows.
class MenuTest : public QObject
{
    Q_OBJECT

    struct Item
    {
        const char *name;
        const char *caption;
        const char *shortcut;
    };

    static QList<Item> expectedItems(const QString &menuName)
    {
        if (menuName == "UntitledMenu4")
            return {{"FileNew", "New", "Ctrl+N"},
                    {"FileOpen", "Open", "Ctrl+O"},
                    {"FileOpenRecent", "Open Recent", ""},
                    {"FileClose", "Close", "Ctrl+W"},
                    {"FileSave", "Save", "Ctrl+S"},
                    {"FileSaveAs", "Save As", "Ctrl+Shift+S"},
                    {"UntitledMenu8", "-", ""},
                    {"FileImportData", "Import Data", "Ctrl+I"},
                    {"FileExportData", "Export Data…", ""},
                    {"FileImportBackdrop", "Import Backdrop", "Ctrl+B"},
                    {"UntitledMenu7", "-", ""},
                    {"FileExportVolvelle", "Export Volvelle", "Ctrl+E"},
                    {"FileExportForMaking", "Export for Making…", ""},
                    {"UntitledMenu6", "-", ""},
                    {"FilePageSetup", "Page Setup", ""},
                    {"FilePrint", "Print", "Ctrl+P"},
                    {"FilePrintSheet", "Print Sheet…", ""},
                    {"FilePreview", "Preview", "Ctrl+R"},
                    {"UntitledMenu5", "-", ""},
                    {"FileQuit", "Quit", "Ctrl+Q"}};
        if (menuName == "UntitledMenu1")
            return {{"EditUndo", "Undo", "Ctrl+Z"},   {"EditRedo", "Redo", "Ctrl+Shift+Z"},
                    {"UntitledMenu3", "-", ""},
                    {"EditCut", "Cut", "Ctrl+X"},     {"EditCopy", "Copy", "Ctrl+C"},
                    {"EditPaste", "Paste", "Ctrl+V"}, {"EditClear", "Clear", "Del"},
                    {"UntitledMenu2", "-", ""},       {"EditZeroAngle", "Zero Angle", ""}};
        if (menuName == "ViewMenu")
            return {{"ViewFrontLayer", "Front Layer", "Ctrl+1"},
                    {"ViewTextLayer", "Text Layer", "Ctrl+2"},
                    {"ViewAssembledWheel", "Assembled Wheel", "Ctrl+3"}};
        if (menuName == "Columns")
            return {{"ColumnsInsert", "Insert", ""},   {"ColumnsDelete", "Delete", ""},
                    {"UntitledMenu0", "-", ""},        {"ColumnsSetName", "Set Name", ""},
                    {"ColumnsGeometry", "Box Geometry...", ""},
                    {"ColumnsArrangeWindows", "Arrange Windows", "Ctrl+Shift+A"},
                    {"ColumnsFont", "Font", ""},       {"ColumnsSize", "Size", ""},
                    {"ColumnsShowPicture", "Show Picture", ""}};
        if (menuName == "Help")
            return {{"HelpUserGuide", "User Guide", "F1"}, {"HelpAbout", "About Orbiscribe", ""}};
        return {{"RowsInsert", "Insert", ""},
                {"RowsDelete", "Delete", ""},
                {"UntitledMenu9", "-", ""},
                {"RowsFillDown", "Fill Down", "Ctrl+D"},
                {"RowsFillSeries", "Fill Series…", ""},
                {"AppleAboutOrbiscribe", "About Orbiscribe", ""}};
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
                // The one checked item at the start: the editing view.
                QCOMPARE(action->isChecked(), QString::fromLatin1(item.name) == "ViewFrontLayer");
            }
        }
    }

    void sizeSubmenuHasTwentyEightSizes()
    {
        Menu menu;
        QStringList captions;
        for (QAction *size : menu.itemArray(MenuCommand::OneSize))
            captions << size->text();
        QCOMPARE(captions, QStringList({"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                        "16", "17", "18", "19", "20", "21", "22", "23", "24", "26",
                                        "28", "30", "32", "34", "36", "40", "44", "48"}));
        QCOMPARE(menu.submenu(MenuCommand::ColumnsSize)->actions().size(), 28);
    }

    void fontsAreFilledOnce()
    {
        Menu menu;
        QCOMPARE(menu.itemArray(MenuCommand::OneFont).size(), 1);
        QCOMPARE(menu.item(MenuCommand::OneFont)->text(), QStringLiteral("OneFont"));
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        QStringList captions;
        for (QAction *font : menu.itemArray(MenuCommand::OneFont))
            captions << font->text();
        QCOMPARE(captions, QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(menu.submenu(MenuCommand::ColumnsFont)->actions().size(), 3);
        QCOMPARE(menu.indexOf(menu.itemArray(MenuCommand::OneFont)[2]), 2);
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
        menu.item(MenuCommand::ColumnsShowPicture)->setChecked(true);
        QVERIFY(second.actions()[3]->menu()->actions().last()->isChecked());
    }
};

QTEST_MAIN(MenuTest)
#include "test_menu.moc"
