#pragma once

#include "platform/report/canvas.h"

namespace kesta {

/// The width that the symbol likes to have, quiet zones included.
double barcodeWidth(const QString& text, Symbology symbology);

/// Fills the height of the box, with the text under the bars if a font is given. A text that the symbology cannot
/// carry is printed with a note, so that one bad code does not stop a run of labels.
void drawBarcode(Canvas canvas, const QRectF& box, const QString& text, Symbology symbology, TextAlign align,
                 const std::optional<PrintFont>& readable);

} // namespace kesta
