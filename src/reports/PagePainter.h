#pragma once
// Draws a page model on any paint device: printer, PDF writer, preview widget or image.

#include "reports/PageModel.h"

class QPainter;

namespace reports {

// Draws PAGE with the painter's origin at the paper's corner and SCALE device pixels per twip.
void paintPage(QPainter &painter, const PageModel &page, double scaleX, double scaleY);
// The same at the device's own resolution (the paper's corner at the device's origin).
void paintPage(QPainter &painter, const PageModel &page);

} // namespace reports
