#pragma once

#include <QByteArray>
#include <QImage>

// A lossless PNG (8-bit RGB, no alpha) written for speed: rows unfiltered and
// compressed as runs, which for a wheel's mostly white picture is several
// times quicker than the general writer's adaptive filtering and about as
// small. The picture's dots per metre are written with it (pHYs). Empty for
// a null picture.
// Made PNGs are square pictures of 32 to 8192 pixels.
inline constexpr int SmallestPng = 32;
inline constexpr int LargestPng = 8192;
// The size a made PNG gets unless another is asked for, in the dialog and on
// the command line alike.
inline constexpr int DefaultPng = 2048;

QByteArray EncodePng(const QImage &picture);
