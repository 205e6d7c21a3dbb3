#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRgb>

// Printed ink on a made disc's picture, against paper and light grey.
inline bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// A disc picture turned clockwise on screen by `degrees` about its centre,
// white where the turn leaves the corners bare.
inline QImage TurnedDisc(const QImage &disc, double degrees)
{
    QImage out(disc.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(disc.width() / 2.0, disc.height() / 2.0);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    painter.drawImage(0, 0, disc);
    return out;
}
