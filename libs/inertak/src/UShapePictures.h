#pragma once
// The pictures of the nine part shapes, drawn once each.
#include <QPixmap>

QPixmap ShapePicture(int shape);
