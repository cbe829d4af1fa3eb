// The shape of a skinned window, taken from its outline picture.
#pragma once

#include <QImage>
#include <QRegion>

namespace tarvik::skin {

// Every pixel that is not pure white (and not fully transparent) belongs to the window. Built
// from the runs of such pixels in each row; rows with the same runs as the row above share one
// band, so a plain shape costs few rectangles. Empty for a null or all-white picture.
QRegion OutlineRegion(const QImage& outline);

}  // namespace tarvik::skin
