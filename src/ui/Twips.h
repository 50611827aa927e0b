#pragma once
// Window layouts are given in twips: 1440 to the logical inch.

#include <QRect>
#include <QSize>

namespace ui {

// A rectangle in twips: left, top, width, height.
struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
};

int toPixels(int twips);
QRect toPixels(const Twips &box);
QSize toPixels(QSize twips);

} // namespace ui
