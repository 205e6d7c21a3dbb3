#pragma once

#include <QByteArray>
#include <QImage>

// A lossless PNG (8-bit RGB, no alpha) written for speed: rows unfiltered and
// compressed as runs, which for a wheel's mostly white picture is several
// times quicker than the general writer's adaptive filtering and about as
// small. Empty for a null picture.
// Made PNGs are square pictures of 32 to 8192 pixels.
inline constexpr int SmallestPng = 32;
inline constexpr int LargestPng = 8192;

QByteArray EncodePng(const QImage &picture);
