#pragma once

#include <QByteArray>
#include <QImage>

// A lossless PNG (8-bit RGB, no alpha) written for speed: rows unfiltered and
// compressed at zlib's fastest level, which for a wheel's mostly white
// picture is both quicker and smaller than the general writer's adaptive
// filtering. Empty for a null picture.
QByteArray EncodePng(const QImage &picture);
