#pragma once
#include <QByteArray>
#include <QImage>

// JPEG bytes of an image (baseline, RGB); empty when encoding fails.
QByteArray EncodeJpeg(const QImage &image, int quality = 88);
