#pragma once

// The positions that the item tiles read, each as its tile reads it. Some carry another meaning elsewhere in the
// program (1/300 holds a folder there, and 3/91 is a font size of the timed tiles); the tiles' readings stand here
// on their own.

#include "framework/library/setting.h"

namespace kesta::tiles::setting {

using namespace kesta::setting;

// The sale tile.
inline constexpr Switch dealerPricesOff{1, 274, '0'};
inline constexpr Switch costIsStandard{1, 328, '0'};
inline constexpr Mark poleDisplay{3, 91}; // on at '1' or above
inline constexpr Mark pricePolicy{3, 133};
inline constexpr Switch combinedBarcodes{5, 206};
inline constexpr Number combinedGoodsStart{5, 207, 2}, combinedGoodsLength{5, 209, 2};
inline constexpr Number combinedPriceStart{5, 211, 2}, combinedPriceLength{5, 213, 2};
inline constexpr Number combinedRemarkStart{5, 215, 2}, combinedRemarkLength{5, 217, 2};
inline constexpr Switch taxByGoodsFlags{5, 394, '!'};
inline constexpr Mark secondScreen{6, 208}; // '0': the pole display instead
inline constexpr Switch secondScreenLines{6, 308};
inline constexpr Mark poleLayout{6, 380};
inline constexpr Mark poleMode{6, 381};
inline constexpr Number poleWidth{6, 382, 2, 30};
inline constexpr Switch assemblyLines{7, 84};
inline constexpr Switch lineEditAfterTouch{7, 255};
inline constexpr Switch timedPromotions{9, 299};
inline constexpr Switch quantityPromotions{9, 300};
inline constexpr Switch priceBreaks{9, 392};
inline constexpr Switch mergeTouches{9, 393};
inline constexpr Switch safetyStockWarning{9, 397};
inline constexpr Switch customerPriceNeverFirst{'a', 241, '0'};
inline constexpr Switch digitShowsUnitPrice{0, 171, '0'};
inline constexpr Switch scaleInUse{0, 172};
inline constexpr Switch scaleSwitchedOff{0, 173, '0'}; // in use only at '0'
inline constexpr Number scalePort{0, 174, 2};
inline constexpr Number scaleAttempts{0, 177, 2, 1};
inline constexpr Switch scaleTextReply{0, 184};

// The SQL sale tile, where it reads elsewhere.
namespace sql {
inline constexpr Mark pricePolicy{4, 79};
inline constexpr Switch priceBreaks{9, 338};
inline constexpr Switch timedPromotions{'a', 111};
inline constexpr Switch quantityPromotions{'a', 112};
inline constexpr Switch customerPriceNeverFirst{'a', 113, '0'};
inline constexpr Switch taxByGoodsFlags{3, 386, '!'};
inline constexpr Switch poleDisplay{4, 80};
inline constexpr Mark poleLayout{6, 376};
inline constexpr Mark poleMode{6, 377};
inline constexpr Number poleWidth{6, 378, 2, 30};
inline constexpr Switch lineEditAfterTouch{4, 81};
} // namespace sql

// The tiles with commission shares and with a choice of units, where they read elsewhere.
namespace commission {
inline constexpr Mark pricePolicy{6, 32};
inline constexpr Switch standardCost{6, 40};
inline constexpr Switch mergeTouches{6, 34};
inline constexpr Switch scaleSwitchedOff{0, 183, '0'}; // usable only at '0'
inline constexpr Switch compoundForm{1, 399, '!'};
inline constexpr Switch commissionsOn{5, 293}, commissionsToo{5, 400};
inline constexpr Switch peopleCount{5, 123};
inline constexpr Switch taxByGoodsFlags{6, 41};
inline constexpr Switch poleDisplay{1, 300}; // elsewhere a folder is kept here
inline constexpr Mark poleSelector{1, 387};
inline constexpr Switch secondScreen{6, 84}, secondScreenOff{6, 85, '0'};
inline constexpr Switch lineEditAfterTouch{6, 33}, lineEditToo{0, 181};
inline constexpr Switch unitChoice{7, 66};
} // namespace commission

// The timed and point tiles.
namespace timed {
inline constexpr Number labelFontSize{3, 91, 2, 12}; // the pole display's switch on the sale tile
inline constexpr Switch standardCost{2, 267};
inline constexpr Switch poleDisplay{4, 67};
inline constexpr Mark poleSelector{4, 70};
inline constexpr Switch secondScreen{5, 178}, secondScreenOff{5, 179, '0'};
} // namespace timed

// The tile with process options.
namespace process {
inline constexpr Mark pricePolicy{6, 352};
inline constexpr Switch standardCost{1, 328}; // the sale tile reads it the other way
inline constexpr Switch mergeTouches{6, 333};
inline constexpr Switch taxByGoodsFlags{6, 351};
inline constexpr Switch poleDisplay{6, 64};
inline constexpr Mark poleSelector{6, 67};
inline constexpr Switch lineEditAfterTouch{6, 377}; // the SQL tile's pole mode is kept here
inline constexpr Switch keypadForm{7, 26, '0'};     // '0': the form "prbom1", else "prbom1k"
} // namespace process

// The rental tile.
namespace rental {
inline constexpr Switch listPriceOnly{1, 336, '0'};
inline constexpr Switch poleDisplay{6, 80};
inline constexpr Mark poleSelector{6, 83};
inline constexpr Switch lineEditAfterTouch{6, 264};
} // namespace rental

// The currency tile.
namespace currency {
inline constexpr Switch foreignSlip{2, 340};
inline constexpr Switch convertListPrice{2, 344};
inline constexpr Switch taxByGoodsFlags{2, 339, '!'};
inline constexpr Switch taxOfTaxedSlips{1, 278, '0'};
inline constexpr Switch poleDisplay{1, 341};
inline constexpr Mark poleSelector{1, 344};
inline constexpr Switch digitShowsUnitPrice{1, 345, '0'};
} // namespace currency

// The weighing tile.
namespace weighing {
inline constexpr Switch scale{2, 1};
inline constexpr Number scalePort{2, 2, 2};
inline constexpr Number scaleAttempts{0, 5, 2, 1};
} // namespace weighing

} // namespace kesta::tiles::setting
