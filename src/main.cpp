/*
 * Starts the program. A batch command line is handed to CommandLine::main before any GUI object
 * exists. Otherwise the GUI application is set up, the menu, prompts and App are built, and
 * App::start is given the files named on the command line.
 */
#include "core/files/SafeFiles.h"
#include "core/making/CommandLine.h"
#include "ui/app/App.h"
#include "ui/prompts/DesktopPrompts.h"
#include "ui/app/Menu.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    QStringList arguments;
    // argv[0] is the program itself and is left out.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::isBatch(arguments))
        return CommandLine::main(argc, argv);

    // Not reached in batch mode, so a batch run never creates a QApplication.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbiscribe"));
    QApplication::setOrganizationName(QStringLiteral("Orbiscribe"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orbiscribe"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orbiscribe.png")));
#ifdef Q_OS_MACOS
    // The menu bar stays reachable with no window open.
    QApplication::setQuitOnLastWindowClosed(false);
#endif

    // Declared before app, so they are destroyed after it; App holds references to both.
    Menu menu;
    DesktopPrompts prompts;
    App app(menu, prompts);
    // The first entry is the program name; the rest are taken as documents to open.
    QStringList files = QApplication::arguments();
    files.removeFirst();
    app.start(files);
    return QApplication::exec();
}
