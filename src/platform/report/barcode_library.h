#pragma once

#include "platform/core/modules.h"

#include <zint.h>

namespace kesta {

#define KESTA_BARCODE_FUNCTIONS(F) F(ZBarcode_Create) F(ZBarcode_Delete) F(ZBarcode_Encode_and_Buffer_Vector)

/// The library that draws the bars. Only the barcodes' module links it, so that the program starts without it and
/// loads it with the first barcode.
KESTA_FUNCTION_TABLE(BarcodeLibrary, KESTA_BARCODE_FUNCTIONS)

/// Throws an Error when the module is not there.
inline const BarcodeLibrary& barcodeLibrary()
{
    return libraryTable<BarcodeLibrary>("kesta-barcodes", "kestaBarcodeLibrary");
}

} // namespace kesta
