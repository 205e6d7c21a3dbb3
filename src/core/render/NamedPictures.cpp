#include "core/render/NamedPictures.h"

#include "core/render/CellPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

QString ResolvePictureName(const QString &name, const QString &documentFile)
{
    if (documentFile.isEmpty())
        return name;
    const QString joined = QFileInfo(documentFile).absolutePath() + QLatin1Char('/') + name;
    if (QFileInfo(joined).absoluteDir().exists())
        return joined;
    return name;
}

QImage MakePlaceholderPicture()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // A frame 31 pixels wide, as the pictures' own rectangle call draws it.
    painter.drawRect(0, 0, 30, 30);
    if (CanUseFonts()) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QPoint(10, 24), QStringLiteral("?"));
    }
    return picture;
}
