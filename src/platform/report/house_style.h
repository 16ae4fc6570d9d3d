/*
 * Keeps the inks, line widths, type sizes and spacings in one place as compile-time constants. The
 * drawing code and the column planner both work from them, so changing one alters where text wraps
 * and pages break, not just how lines look.
 */
#pragma once

// The measures, in millimetres, and the inks that make all reports look alike.

#include <QRgb>

namespace kesta::house {

// Written as alpha, red, green, blue. The inks are fully opaque; the HTML export reads an alpha of
// zero as no paint.
constexpr QRgb black = 0xff000000;
constexpr QRgb grey = 0xff707070;
constexpr QRgb faint = 0xffc4c4c4;
constexpr QRgb shade = 0xffececec;
constexpr QRgb paleShade = 0xfff6f6f6;
constexpr QRgb white = 0xffffffff;

struct Stroke {
    QRgb ink;
    double width;
    bool dashed = false;
};

constexpr Stroke strongRule{black, 0.35};
constexpr Stroke rule{black, 0.18};
constexpr Stroke gridRule{grey, 0.15};
constexpr Stroke hairline{faint, 0.1};
constexpr Stroke cutLine{grey, 0.12, true};

constexpr double listTypeSize = 9;
constexpr double slipTypeSize = 10;
constexpr double pageMargin = 12;
constexpr double smallPageMargin = 8;
constexpr double labelMargin = 2;

// For one side of a cell; planColumns() doubles it.
constexpr double cellPadding = 1.4;
constexpr double listRowPadding = 0.65;
constexpr double slipRowPadding = 0.85;
constexpr double blockGap = 2.5;
constexpr double labelGap = 0.6;

constexpr double signatureHeight = 12;
constexpr double barcodeHeight = 12;
constexpr double pictureHeight = 30;
constexpr double cellPictureHeight = 18;
constexpr double photoWidth = 26;
constexpr double photoHeight = 32;
constexpr double chartHeight = 120;

} // namespace kesta::house
