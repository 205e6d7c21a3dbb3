#include "ui/app/UserGuideWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

UserGuideWindow::UserGuideWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // The guide lives in the UI library's resources, which a static link
    // would otherwise leave out.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("UserGuide"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Orbiscribe User Guide"));
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl(QStringLiteral("qrc:/help/guide.html")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 720);
}
