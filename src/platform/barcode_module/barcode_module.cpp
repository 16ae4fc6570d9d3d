// The library that draws the bars, built as a module that the program loads with the first barcode.

#include "platform/report/barcode_library.h"

namespace kesta {
KESTA_FUNCTION_MODULE(BarcodeLibrary, KESTA_BARCODE_FUNCTIONS, kestaBarcodeLibrary)
} // namespace kesta
