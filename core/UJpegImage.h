#pragma once
// Catalogue pictures: JPEG bytes decoded through libjpeg.
#include <QByteArray>
#include <QImage>

// Catalogue pictures are far smaller; a larger one is not decoded.
inline constexpr unsigned MaxJpegSide = 4096;

// The picture of JPEG bytes; a null image when the bytes are no JPEG, are
// damaged or declare more than MaxJpegSide pixels a side.
QImage DecodeJpeg(const QByteArray &bytes);
