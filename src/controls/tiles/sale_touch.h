#pragma once

// A touch on a sale tile adds its item to the host's slip. The tiles of the family differ only in which settings
// they read, which steps they take and which fields they write; each is a profile of the one touch.

#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tile_settings.h"

namespace kesta::tiles {

struct TileProfile {
    QString name; ///< the tile's class, `thobj`
    /// Reads the twins over the host's connection, whose failures end the touch.
    bool overSql = false;

    setting::Mark pricePolicy = setting::pricePolicy;
    setting::Switch priceBreaks = setting::priceBreaks;
    setting::Switch timedPromotions = setting::timedPromotions;
    setting::Switch quantityPromotions = setting::quantityPromotions;
    setting::Switch customerPriceNeverFirst = setting::customerPriceNeverFirst;
    setting::Switch taxByGoodsFlags = setting::taxByGoodsFlags;
    setting::Switch lineEditAfterTouch = setting::lineEditAfterTouch;

    int dealerLevels = 9;
    bool combinedBarcodes = true;
    bool discountItems = true; ///< a negative list price of a "折扣" kind stands
    bool merges = true;        ///< setting 9/393 may merge a touch into its line
    bool weighs = true;
    bool warnsOfStock = true;
    bool handsOverFlagged = true;
    bool priceFloor = true; ///< `limitprice` bounds a customer's price
    bool assemblyNeedsSetting = true;
    bool marksComponents = true; ///< component lines carry `prodno` and their quantity per unit
    bool secondScreen = true;
    bool keepsLineAmounts = false;   ///< `gamount`
    bool breaksFromOwnTable = false; ///< price breaks in `kd_goods2`, kept when it has no row
    bool promotionsBySlipDate = false;
    bool fixedTaxRate = false;      ///< 5 %, not the header's rate
    bool clearsWithoutLine = false; ///< no current line after a touch that added none

    /// Reads the twins when the host works over SQL.
    bool followsHost = false;
    bool stopSale = true;
    bool customerPriceLists = true; ///< the policies '4' and '5'
    bool dealerSwitch = true;       ///< setting 1/274 may turn dealer prices off
    setting::Switch standardCost = setting::costIsStandard;
    setting::Switch merge = setting::mergeTouches;
    bool breaksPrices = true, promotes = true, assembles = true;
    /// The scale always answers in text; else setting 0/184 says.
    bool textScale = false;
    /// Setting 0/183 and the host's `pnoweight` may keep the scale unread.
    bool scaleSwitches = false;
    bool tareFromGw = false;
    bool roundsLineAmounts = true;
    bool commissions = false, compoundForm = false, peopleCount = false;
    /// The second screen's summary and all its lines, beside the pole display.
    bool secondScreenBeside = false;
    /// The pole display by one switch and the classic selector, in place of the sale tile's settings.
    std::optional<std::pair<setting::Switch, setting::Mark>> classicPole;
    std::optional<setting::Switch> lineEditToo;
    bool unitChoice = false; ///< other units of an item, with `goodno2` and `wtradeqty` on its lines
    bool showsPicture = true;
    /// Items made to order get their options through the host's form, in line groups.
    bool processOptions = false;
    /// The quantity total leaves out component and option lines.
    bool countsOnlyMainLines = false;
    /// A three-part invoice's tax is the base at the header's rate also without the goods' flags.
    bool taxAtRateAlways = false;
    /// The classic pole selector knows the digit display.
    bool classicDigits = true;
    /// Has English texts for a site that asks for them.
    bool speaksEnglish = false;
};

/// `thobj`, the sale tile.
const TileProfile& saleTile();
/// `thobjs`, its twin over SQL.
const TileProfile& sqlSaleTile();

/// `thobjps`, the tile with commission shares.
const TileProfile& commissionTile();
/// `thobjp`, the tile with a choice of units.
const TileProfile& unitTile();
/// `thobjpr`, the tile with process options.
const TileProfile& processTile();

/// What a host gives a tile.
struct Tile {
    QString goodsCode; ///< `pgoodno`; a code or a barcode
    QString goodsName; ///< `pgoodname`
    QString picture;   ///< `ppath`
    Decimal price;     ///< `pprice`
};

/// Runs the touch of the tile on the host's open slip.
void touch(const Site& site, TileHost& host, const Tile& tile, const TileProfile& profile);

/// What the tile shows, after its Refresh.
struct TileLook {
    bool picture = false, label = false, priceFrame = false, price = false, nameBox = false;
    QString shownPicture; ///< the file shown, when `picture`
};

/// The sale tile's Refresh from the look `before`; `blankFirst` is the SQL tile's order, which shows an empty tile's
/// frames.
TileLook refreshTile(const Tile& tile, const TileHost& host, const TileLook& before, bool blankFirst);

} // namespace kesta::tiles
