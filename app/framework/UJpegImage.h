#pragma once
// Catalogue pictures: JPEG bytes decoded through libjpeg.
#include <QByteArray>
#include <QImage>

// The picture of JPEG bytes; a null image when the bytes are no JPEG or
// are damaged.
QImage DecodeJpeg(const QByteArray &bytes);
