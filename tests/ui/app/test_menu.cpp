/*
 * Tests the shared menu bar. It checks the order, caption, shortcut and checked state of every
 * item in the six menus, the fixed size list, and the font list that fills only once. It checks
 * that two menu bars show the same QMenu objects, and that enabling and running follow the front
 * and application clients. FakeClient binds three commands to counters and to flags a test can
 * flip, then calls updateEnabledStates to watch the menu follow. The painting helpers record what
 * a shown menu draws and search it for each caption's bytes, which proves a caption was drawn in
 * full.
 */
#include "ui/app/Menu.h"
#include "ui/app/MenuClient.h"

#include <QAction>
#include <QMenu>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QUndoStack>
#include <QtTest>

namespace {

// The text a widget draws, as its painting records it.
QByteArray recordedPainting(QWidget &widget)
{
    // Records the widget's painting commands into a QPicture, whose serialized data carries any
    // drawn text.
    QPicture picture;
    QPainter painter(&picture);
    widget.render(&painter);
    // Ends the painter before the picture's bytes are read, so the recording is complete.
    painter.end();
    // Copies exactly size() bytes, so the search that follows sees the whole recording.
    return QByteArray(picture.data(), int(picture.size()));
}

// A caption as a recorded painting holds it (UTF-16, big-endian).
QByteArray recordedText(const QString &text)
{
    // Each QChar is one UTF-16 code unit, written high byte first. For example, "A" (0x0041) gives
    // the bytes 0x00 0x41.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    return bytes;
}

// Shows a menu as a person opens it and checks that every item's caption
// is drawn whole, not cut in the middle to the menu's width.
void checkEveryCaptionReadsWhole(QMenu &menu)
{
    // Pops the menu up at the origin and waits until it is exposed, so that width() and
    // actionGeometry() describe the menu as it is really laid out on screen.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QByteArray painted = recordedPainting(menu);
    for (QAction *action : menu.actions()) {
        // Separators have no caption to look for.
        if (action->isSeparator())
            continue;
        // "&&" shows one ampersand; a single one marks the mnemonic.
        const QString caption =
            action->text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
                QLatin1Char('\x01'), QLatin1Char('&'));
        // Mnemonic markers are stripped before the search. For example, "Fo&o && Bar" becomes "Foo
        // & Bar", which is the text the painting records.
        const QString where = menu.title() + QStringLiteral(" ▸ ") + caption;
        // If the menu drew a shortened caption, the full caption's byte run would not appear
        // anywhere in the recording. The message names the menu and the item that failed.
        QVERIFY2(painted.contains(recordedText(caption)), qPrintable(where));
        // The item and its caption lie inside the menu as shown.
        const QRect item = menu.actionGeometry(action);
        QVERIFY2(item.width() <= menu.width(), qPrintable(where));
        // The comparison is strict, so the caption must leave some room inside its item.
        QVERIFY2(menu.fontMetrics().horizontalAdvance(caption) < item.width(), qPrintable(where));
    }
    // Hides the menu so that the next call can pop up another one, or this one again, from
    // scratch.
    menu.hide();
}

// A client with a history of its own and a command whose availability a test sets.
class FakeClient : public MenuClient
{
public:
    // FileSave is bound with no availability test, and ColumnsGeometry's availability is read from
    // geometryAvailable each time the menu asks.
    FakeClient()
    {
        bind(MenuCommand::FileSave, [this] { ++saves; });
        bind(MenuCommand::ColumnsGeometry, [this] { ++geometries; }, [this] { return geometryAvailable; });
        // Undo counts as available when the stack can undo or typing is still open, the same flag
        // that holdsUnrecordedTyping reports.
        bind(MenuCommand::EditUndo, [this] { stack.undo(); }, [this] { return stack.canUndo() || typing; });
    }
    QUndoStack *undoStack() override { return &stack; }
    bool holdsUnrecordedTyping() const override { return typing; }

    // The stack owns every command pushed onto it; the menu reads its undo and redo text through
    // undoStack().
    QUndoStack stack;
    int saves = 0;
    int geometries = 0;
    // Starts false, so Box Geometry stays disabled until a test sets this flag.
    bool geometryAvailable = false;
    bool typing = false;
};

} // namespace

// The shared menu bar: every item in display order with its caption and
// shortcut, enabling by the client in front, and the one set of menus every
// window shows.
class MenuTest : public QObject
{
    Q_OBJECT

    struct Item
    {
        // Matched against Menu::nameOf for the action at the same position.
        const char *name;
        // A caption of "-" marks a separator, whose text is not compared.
        const char *caption;
        // An empty string makes an empty QKeySequence, meaning the item has no shortcut.
        const char *shortcut;
    };

    // Gives the expected items for a menu's object name. Any name not listed falls through to the
    // Rows list at the end.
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
                    {"ViewAssembledWheel", "Assembled Wheel", "Ctrl+3"},
                    {"ViewBackFace", "Back Face", "Ctrl+4"},
                    {"UntitledMenu10", "-", ""},
                    {"ViewTurnOver", "Turn Over", "Ctrl+T"}};
        if (menuName == "Columns")
            return {{"ColumnsInsert", "Insert", ""},   {"ColumnsDelete", "Delete", ""},
                    {"UntitledMenu0", "-", ""},        {"ColumnsSetName", "Set Name", ""},
                    {"ColumnsGeometry", "Box Geometry...", ""},
                    {"ColumnsMoveToOtherFace", "Move to Other Face", ""},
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
    // Walks the six menus in bar order. For each item it compares the name, then the caption or
    // the separator flag, then the shortcut, which separators must also leave empty, then the
    // checked state.
    void menusHoldEveryItemInOrder()
    {
        Menu menu;
        const QStringList menuNames{"UntitledMenu4", "UntitledMenu1", "ViewMenu", "Columns", "Rows", "Help"};
        const QStringList captions{"File", "Edit", "View", "Columns", "Rows", "Help"};
        // The bar holds exactly six menus, and the loop below indexes all six.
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

    // The sizes run 6 to 24 in steps of one (19 items), then 26 to 36 in steps of two (6 items),
    // then 40, 44 and 48 (3 items), which makes 28.
    void sizeSubmenuHasTwentyEightSizes()
    {
        Menu menu;
        QStringList captions;
        for (QAction *size : menu.itemArray(MenuCommand::OneSize))
            captions << size->text();
        QCOMPARE(captions, QStringList({"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                        "16", "17", "18", "19", "20", "21", "22", "23", "24", "26",
                                        "28", "30", "32", "34", "36", "40", "44", "48"}));
        // The array of OneSize items and the Size submenu must hold the same 28 actions.
        QCOMPARE(menu.submenu(MenuCommand::ColumnsSize)->actions().size(), 28);
    }

    // Before any fill, a single placeholder item captioned "OneFont" stands in the array.
    void fontsAreFilledOnce()
    {
        Menu menu;
        QCOMPARE(menu.itemArray(MenuCommand::OneFont).size(), 1);
        QCOMPARE(menu.item(MenuCommand::OneFont)->text(), QStringLiteral("OneFont"));
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        // A second fill with the same families must replace the list, not add to it: three items,
        // not six.
        menu.fillFonts({"Alpha", "Beta", "Gamma"});
        QStringList captions;
        for (QAction *font : menu.itemArray(MenuCommand::OneFont))
            captions << font->text();
        QCOMPARE(captions, QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(menu.submenu(MenuCommand::ColumnsFont)->actions().size(), 3);
        // indexOf gives an item's position within its own array, so "Gamma" is at 2.
        QCOMPARE(menu.indexOf(menu.itemArray(MenuCommand::OneFont)[2]), 2);
    }

    void everyWindowShowsTheSameMenus()
    {
        Menu menu;
        QMenuBar first;
        QMenuBar second;
        // Installing the same Menu into two bars must share its QMenu objects, not copy them.
        menu.installIn(first);
        menu.installIn(second);
        QCOMPARE(first.actions().size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(first.actions()[i]->menu(), second.actions()[i]->menu());
        // Index 3 is Columns, and its last item is Show Picture. A check made through the menu
        // shows up in the second bar because both bars hold the same menu.
        menu.item(MenuCommand::ColumnsShowPicture)->setChecked(true);
        QVERIFY(second.actions()[3]->menu()->actions().last()->isChecked());
    }

    void itemsFollowTheClientInFront()
    {
        Menu menu;
        FakeClient front;
        FakeClient application;
        // With no client set, nothing binds FileSave, so it stays disabled.
        menu.updateEnabledStates();
        QVERIFY(!menu.item(MenuCommand::FileSave)->isEnabled());

        menu.setApplicationClient(&application);
        // The front client's bindings are looked up first. The application client still counts
        // toward availability, as the steps below show.
        menu.setFrontClientOverride(&front);
        menu.updateEnabledStates();
        QVERIFY(menu.item(MenuCommand::FileSave)->isEnabled());
        QVERIFY(!menu.item(MenuCommand::ColumnsGeometry)->isEnabled());
        QVERIFY(!menu.item(MenuCommand::FileExportVolvelle)->isEnabled()); // nobody runs it
        // Choosing a disabled item must not run its action, so the geometry counter stays at zero.
        menu.choose(MenuCommand::ColumnsGeometry); // disabled: nothing runs
        QCOMPARE(front.geometries, 0);

        // The answer is read from the client's state whenever the menus update.
        application.geometryAvailable = true;
        // Availability is read again from the application client's flag, not kept from the last
        // update.
        menu.updateEnabledStates();
        QVERIFY(menu.item(MenuCommand::ColumnsGeometry)->isEnabled());
        // The front client runs what it binds, even where only the application offered it.
        menu.choose(MenuCommand::ColumnsGeometry);
        menu.choose(MenuCommand::FileSave);
        QCOMPARE(front.geometries, 1);
        QCOMPARE(front.saves, 1);
        // The save ran on the front client only; the application's counter is untouched.
        QCOMPARE(application.saves, 0);

        menu.forgetClient(&front);
        // After both clients are forgotten, updating must find no binding again and disable Save.
        menu.forgetClient(&application);
        menu.updateEnabledStates();
        QVERIFY(!menu.item(MenuCommand::FileSave)->isEnabled());
    }

    // The Undo caption is "Undo " plus the front client's top step text, or plain "Undo" when
    // there is nothing to undo. Open typing takes the name "Typing" ahead of the step.
    void undoNamesTheFrontClientsStep()
    {
        Menu menu;
        FakeClient first;
        FakeClient second;
        // Pushing the command hands it to the stack, which then owns it.
        auto *step = new QUndoCommand(QStringLiteral("Move Box"));
        first.stack.push(step);
        QAction *undo = menu.item(MenuCommand::EditUndo);
        QCOMPARE(undo->text(), QStringLiteral("Undo"));

        menu.setFrontClientOverride(&first);
        menu.updateEnabledStates();
        QCOMPARE(undo->text(), QStringLiteral("Undo Move Box"));
        QVERIFY(undo->isEnabled());

        // The second client's stack is empty, so the caption falls back to "Undo" and the item is
        // disabled.
        menu.setFrontClientOverride(&second);
        menu.updateEnabledStates();
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QVERIFY(!undo->isEnabled());

        // Open typing is named, and the step's name comes back once it is gone.
        menu.setFrontClientOverride(&first);
        first.typing = true;
        menu.updateEnabledStates();
        QCOMPARE(undo->text(), QStringLiteral("Undo Typing"));
        first.typing = false;
        menu.updateEnabledStates();
        QCOMPARE(undo->text(), QStringLiteral("Undo Move Box"));

        // Runs the front client's binding, which calls stack.undo(). The captions are read
        // straight afterwards, with no update call, so they must follow the stack on their own.
        menu.choose(MenuCommand::EditUndo);
        QCOMPARE(first.stack.index(), 0);
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QCOMPARE(menu.item(MenuCommand::EditRedo)->text(), QStringLiteral("Redo Move Box"));
        // Clears the override, so the menu keeps no pointer to the clients, which are destroyed
        // before it.
        menu.setFrontClientOverride(nullptr);
    }

    // Checks every menu twice: once as it starts, then after the captions have grown to their
    // longest, with every installed font family, a recent path containing an ampersand, and long
    // undo step names.
    void everyCaptionReadsWhole()
    {
        Menu menu;
        FakeClient front;
        menu.setFrontClientOverride(&front);
        // Shown once as they start, then again once the captions have grown.
        for (QMenu *shown : menu.menus())
            checkEveryCaptionReadsWhole(*shown);
        menu.fillFonts(QFontDatabase::families());
        menu.setRecentDocuments({QStringLiteral("/tmp/Moon & Tides.vol")});
        // The longest step names the Edit menu shows.
        for (const char *name : {"Delete Row", "Move Row", "Import Data", "Box Geometry"})
            front.stack.push(new QUndoCommand(QString::fromLatin1(name)));
        menu.updateEnabledStates();
        QCOMPARE(menu.item(MenuCommand::EditUndo)->text(), QStringLiteral("Undo Box Geometry"));

        QList<QMenu *> menus = menu.menus();
        // Adds the three submenus, whose items are filled at run time, to the six top-level menus.
        menus << menu.submenu(MenuCommand::FileOpenRecent) << menu.submenu(MenuCommand::ColumnsFont)
              << menu.submenu(MenuCommand::ColumnsSize);
        for (QMenu *shown : menus)
            checkEveryCaptionReadsWhole(*shown);
        // Each undo exposes the step below it, so the names appear in reverse push order: Import
        // Data, then Move Row, then Delete Row. Index 1 is the Edit menu, checked after each
        // change.
        for (const char *name : {"Import Data", "Move Row", "Delete Row"}) {
            // Undoes on the stack directly, not through the menu, so the caption must follow the
            // stack without updateEnabledStates.
            front.stack.undo();
            QCOMPARE(menu.item(MenuCommand::EditUndo)->text(), QStringLiteral("Undo ") + QString::fromLatin1(name));
            checkEveryCaptionReadsWhole(*menu.menus().at(1));
        }
        menu.setFrontClientOverride(nullptr);
    }
};

// Creates the application object and runs each private slot in order.
QTEST_MAIN(MenuTest)
#include "test_menu.moc"
