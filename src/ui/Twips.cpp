/*
 * Converts lengths, sizes and rectangles from twips to whole pixels at the primary screen's
 * horizontal logical DPI.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui {

namespace {
double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
} // namespace

// Rounds to the nearest pixel: 375 twips at 96 DPI give 25.
int toPixels(int twips) { return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0)); }

QRect toPixels(const Twips &box)
{
    return {toPixels(box.left), toPixels(box.top), toPixels(box.width), toPixels(box.height)};
}

QSize toPixels(QSize twips) { return {toPixels(twips.width()), toPixels(twips.height())}; }

} // namespace ui
