#include "ui/app/AboutOrbiscribe.h"

#include "ui/app/AboutInfo.h"
#include "ui/app/Menu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QUrl>

namespace {

// Size of the window as laid out; placeControls works from it.
constexpr int designWidth = 349;
constexpr int designHeight = 398;

const char *const versionHistory[] = {
    "v1 First version of Orbiscribe",
    "v8 Changed the data internals, use menus for format control, use cursors for rotate, scale, move",
    "v9b Some more UI changes e.g. prefers to scale or rotate the current box if appropriate",
    "v10a Data import now sets up the right number of columns",
};

QFont systemFontAt(int points)
{
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

} // namespace

// Qt::Window makes this a top-level window even when a parent is given.
AboutOrbiscribe::AboutOrbiscribe(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AboutOrbiscribe"));
    setWindowTitle(QStringLiteral("About Orbiscribe"));
    // Closing deletes the window, so no one else needs to own it.
    setAttribute(Qt::WA_DeleteOnClose);
    bind(MenuCommand::FileClose, [this] { _FileClose_Action(); });
    resize(designWidth, designHeight);
    // Narrower or shorter, the controls under the text would overlap it.
    setMinimumSize(designWidth, designHeight / 2);

    QStringList history;
    for (const char *line : versionHistory)
        history << QString::fromUtf8(line);

    EditField1 = new QPlainTextEdit(this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setFont(systemFontAt(10));
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setPlainText(history.join(QLatin1Char('\n')));

    StaticText1 = new QLabel(QString::fromUtf8(AboutInfo::copyright), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(systemFontAt(10));
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QUrl home(QString::fromUtf8(AboutInfo::homePage));
    // Only the host part of the address is shown; the full address is opened on click.
    StaticText2 = new QLabel(QStringLiteral("Home Page: ") + home.host(), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setFont(systemFontAt(10));
    StaticText2->setTextFormat(Qt::PlainText);
    StaticText2->setAlignment(Qt::AlignCenter);
    StaticText2->setCursor(Qt::PointingHandCursor);
    // The label has no click signal of its own, so this window's eventFilter watches it for
    // presses.
    StaticText2->installEventFilter(this);

    DoneButton = new QPushButton(QStringLiteral("Done"), this);
    DoneButton->setObjectName(QStringLiteral("DoneButton"));
    DoneButton->setFont(systemFontAt(12));
    // Done never takes the Return key by default.
    DoneButton->setAutoDefault(false);
    connect(DoneButton, &QPushButton::clicked, this, &AboutOrbiscribe::DoneButton_Action);

    // Qt::CTRL is the Command key on macOS.
    closeShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    closeShortcut_->setObjectName(QStringLiteral("CloseShortcut"));
    connect(closeShortcut_, &QShortcut::activated, this, &AboutOrbiscribe::_FileClose_Action);

    placeControls();
}

// Made without a parent and deleted on close, so each call makes a separate window.
AboutOrbiscribe *AboutOrbiscribe::showNew()
{
    auto *window = new AboutOrbiscribe;
    window->show();
    return window;
}

AboutOrbiscribe *AboutOrbiscribe::showNewWithKeysOf(Menu &menu)
{
    AboutOrbiscribe *about = showNew();
    // Actions added to the window keep their shortcuts working while it has focus.
    about->addActions({menu.item(MenuCommand::FileNew), menu.item(MenuCommand::FileOpen),
                       menu.item(MenuCommand::FileQuit)});
    return about;
}

void AboutOrbiscribe::DoneButton_Action()
{
    close();
}

void AboutOrbiscribe::StaticText2_MouseDown()
{
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(AboutInfo::homePage)));
}

bool AboutOrbiscribe::_FileClose_Action()
{
    close();
    return true;
}

bool AboutOrbiscribe::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed here, so the label does no further handling of it.
    if (watched == StaticText2 && event->type() == QEvent::MouseButtonPress) {
        StaticText2_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AboutOrbiscribe::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Called after the base class, so height() and width() are already the new size.
    placeControls();
}

// The text area takes every extra pixel; the controls under it keep their
// distance to the bottom edge.
void AboutOrbiscribe::placeControls()
{
    // For example, at a height of 498 grownBy is 100 and the text area is 452 tall. At the minimum
    // height of 199 grownBy is -199 and the text area is 153 tall. The text area is always 14
    // pixels narrower than the window.
    const int grownBy = height() - designHeight;
    EditField1->setGeometry(6, 6, width() - (designWidth - 335), 352 + grownBy);
    StaticText1->setGeometry(6, 362 + grownBy, 242, 20);
    StaticText2->setGeometry(6, 377 + grownBy, 242, 20);
    DoneButton->setGeometry(260, 370 + grownBy, 69, 20);
}
