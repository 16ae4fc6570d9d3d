/*
 * Encodes a text into bars with the zint library and measures or draws them. Both public functions
 * start from encode(), which gives positions and widths in modules. A text that cannot be encoded
 * comes back without bars: drawBarcode() then prints it with a note, and barcodeWidth() counts the
 * quiet zones alone.
 */
#include "platform/report/barcode.h"

#include "platform/report/barcode_library.h"
#include "platform/report/text_metrics.h"

#include <memory>

namespace kesta {

namespace {

constexpr double moduleWidth = 0.3;
constexpr int quietModules = 10;

/// Measured in modules, the narrowest bar.
struct Bars {
    std::vector<std::pair<double, double>> startsAndWidths;
    double width = 0;
};

Bars encode(const QString& text, Symbology symbology)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(barcodeLibrary().ZBarcode_Create(),
                                                                          barcodeLibrary().ZBarcode_Delete);
    symbol->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->scale = 0.5; // one unit to a module
    const QByteArray bytes = text.toUtf8();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Codes below ZINT_ERROR are warnings, and the symbol made with them is still used.
    if (barcodeLibrary().ZBarcode_Encode_and_Buffer_Vector(symbol.get(), data, int(bytes.size()), 0) >= ZINT_ERROR)
        return {};
    Bars bars{.width = symbol->vector->width};
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
        bars.startsAndWidths.emplace_back(bar->x, bar->width);
    return bars;
}

} // namespace

double barcodeWidth(const QString& text, Symbology symbology)
{
    return (encode(text, symbology).width + 2 * quietModules) * moduleWidth;
}

void drawBarcode(Canvas canvas, const QRectF& box, const QString& text, Symbology symbology, TextAlign align,
                 const std::optional<PrintFont>& readable)
{
    if (text.isEmpty())
        return;
    const Bars bars = encode(text, symbology);
    if (bars.startsAndWidths.empty()) {
        canvas.line(box, {text + " (無法編成條碼)", {}, true}, readable.value_or(PrintFont{}), align);
        return;
    }
    // The side that the symbol is set against borrows its quiet zone from the margin.
    const int quiet = align == TextAlign::Center ? 2 * quietModules : quietModules;
    // Bars shrink to fit a narrow box but never grow beyond the usual width: 100 modules set left
    // in a box of 22 get 22 / 110 = 0.2 each.
    const double module = std::min(moduleWidth, box.width() / (bars.width + quiet));
    const double width = bars.width * module;
    // The alignment counts 0, 1, 2 for left, centre and right, and so takes none, half or all of
    // the spare room.
    const double left = box.left() + (box.width() - width) * int(align) / 2;
    // The text takes at most half of the box, so that the bars keep the other half.
    const double textHeight = readable ? std::min(lineHeight(*readable), box.height() / 2) : 0;
    canvas.markDrawing({left, box.top(), width, box.height() - textHeight});
    for (const auto& [start, barWidth] : bars.startsAndWidths)
        canvas.fill({left + start * module, box.top(), barWidth * module, box.height() - textHeight}, house::black);
    if (readable)
        canvas.line({left, box.bottom() - textHeight, width, textHeight}, {text, {}, true}, *readable,
                    TextAlign::Center);
}

} // namespace kesta
