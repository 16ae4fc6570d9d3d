#pragma once

// A touch on an item tile adds its item to the host's open slip, a sales slip or a rental slip. The tiles of the
// family differ only in which settings they read, which steps they take and which fields they write; each is a
// profile of the one touch.

#include "controls/tiles/customer_displays.h"
#include "controls/tiles/tile_settings.h"

namespace kesta::tiles {

/// How a tile prices its item.
enum class Pricing {
    ByPolicy,  ///< by the policy setting, with the customer's terms
    ListPrice, ///< `listprice` and nothing else
    /// The dealer price of levels 1 to 5, which may be 0, unless a switch asks for the list price.
    DealerUnlessListOnly,
};

/// What the slip's total quantity box counts.
enum class Counts {
    Quantities, ///< all lines' quantities
    MainLines,  ///< leaves out component and option lines
    Time,       ///< quantity times time per unit, with the hours beside it
    Points,     ///< quantity times points
    Nothing,    ///< neither the line count nor the quantity is shown
};

/// At what rate a taxed invoice is taxed.
enum class TaxRate {
    FiveOrHeaders, ///< 5 % of the amount, or the header's rate of the base when the goods' flags count
    Five,
    Headers,
};

/// What a line carries beyond the sale tile's fields.
enum class Extra { None, Currency, Time, Points };

/// The point kinds of an item.
enum class PointKind { None = 1, Given = 2, Taken = 3 };

/// The pole display by one switch and the three fixed set-ups.
struct ClassicPole {
    setting::Switch on;
    setting::Mark selector;
    /// The digit display's choice; none where the selector has no digit set-up.
    std::optional<setting::Switch> digitShowsUnitPrice;
};

/// The second screen fed beside the pole display: its summary and all its lines.
struct SecondScreenFeed {
    setting::Switch on, off;
    Box itemCount;      ///< the box whose value the summary shows as the count
    bool timed = false; ///< the slip's customer on the summary; the time per unit on the lines
};

struct TileProfile {
    QString name; ///< the tile's class, `thobj`
    /// Reads the twins over the host's connection, whose failures end the touch.
    bool overSql = false;
    /// Reads the twins when the host works over SQL.
    bool followsHost = false;
    /// Adds to the open rental slip, `rentitem_v`, whose quantity is `rentqty`.
    bool rentalSlip = false;

    Pricing pricing = Pricing::ByPolicy;
    setting::Mark pricePolicy = setting::pricePolicy;
    setting::Switch listPriceOnly = setting::rental::listPriceOnly;
    std::optional<setting::Switch> priceBreaks = setting::priceBreaks;
    setting::Switch timedPromotions = setting::timedPromotions;
    setting::Switch quantityPromotions = setting::quantityPromotions;
    setting::Switch customerPriceNeverFirst = setting::customerPriceNeverFirst;
    std::optional<setting::Switch> taxByGoodsFlags = setting::taxByGoodsFlags;
    std::optional<setting::Switch> lineEditAfterTouch = setting::lineEditAfterTouch;
    std::optional<setting::Switch> lineEditToo;
    setting::Switch standardCost = setting::costIsStandard;
    setting::Switch merge = setting::mergeTouches;

    bool customerTerms = true;
    int dealerLevels = 9;
    bool dealerSwitch = true;       ///< setting 1/274 may turn dealer prices off
    bool customerPriceLists = true; ///< the policies '4' and '5'
    bool resolves = true;           ///< the code may be a barcode
    bool combinedBarcodes = true;
    bool discountItems = true; ///< a negative list price of a "折扣" kind stands
    bool stopSale = true;
    /// Refuses an item set to stopped use, `stopmark` 1.
    bool stopUse = false;
    bool merges = true;
    bool weighs = true;
    /// The scale always answers in text; else setting 0/184 says.
    bool textScale = false;
    /// Setting 0/183 and the host's `pnoweight` may keep the scale unread.
    bool scaleSwitches = false;
    bool tareFromGw = false;
    bool warnsOfStock = true;
    bool handsOverFlagged = true;
    bool priceFloor = true; ///< `limitprice` bounds a customer's price
    bool assembles = true;
    bool assemblyNeedsSetting = true;
    bool marksComponents = true; ///< component lines carry `prodno` and their quantity per unit
    bool promotes = true;
    bool promotionsBySlipDate = false;
    bool breaksFromOwnTable = false; ///< price breaks in `kd_goods2`, kept when it has no row
    bool showsPicture = true;
    /// Items made to order get their options through the host's form, in line groups.
    bool processOptions = false;
    bool unitChoice = false; ///< other units of an item, with `goodno2` and `wtradeqty` on its lines
    bool commissions = false, compoundForm = false, peopleCount = false;

    // The fields of a new line.
    bool writesFirstPrice = true; ///< `saleprice2`
    bool writesCost = true;
    bool writesDuty = true; ///< `stax`
    Extra extra = Extra::None;
    bool keepsLineAmounts = false; ///< `gamount`
    bool roundsLineAmounts = true;

    // Totals and tax.
    Counts counts = Counts::Quantities;
    QString taxedKind = "三聯"; ///< the invoice kind that is taxed
    TaxRate taxRate = TaxRate::FiveOrHeaders;
    /// Off: a taxed slip's tax is 0.
    std::optional<setting::Switch> taxOfTaxedSlips;
    bool writesTaxBase = true; ///< `taxamount` and `taxamount0` of the header

    // The tile's face.
    bool emptyTileHidden = true; ///< the sale tile's Refresh, which hides an empty tile whole
    bool textTile = false;       ///< a name, a figure and a price, with no picture

    // The current line and the displays.
    bool showsCurrentLine = true;
    bool clearsWithoutLine = false; ///< no current line after a touch that added none
    bool nameByCharacters = false;  ///< the current name's first 12 characters, not bytes
    bool secondScreen = true;       ///< the sale tile's second screen, in place of the pole display
    /// In place of the sale tile's settings.
    std::optional<ClassicPole> classicPole;
    std::optional<SecondScreenFeed> secondScreenBeside;
    /// Has English texts for a site that asks for them.
    bool speaksEnglish = false;
};

/// `thobj`, the sale tile.
const TileProfile& saleTile();
/// `thobjs`, its twin over SQL.
const TileProfile& sqlSaleTile();
/// `thobjpr`, the tile with process options.
const TileProfile& processTile();
/// `thobjr`: adds the item to the rental slip at the customer's dealer price, one line a touch.
const TileProfile& rentalTile();
/// `thobjps`, the tile with commission shares.
const TileProfile& commissionTile();
/// `thobjtax`: adds the item at its list price, in the slip's foreign currency too, and taxes the slip at the
/// header's rate.
const TileProfile& currencyTile();
/// `thobjmt`: adds the item at its list price with its time per unit; over the twins when the host works over SQL.
const TileProfile& timedTile();
/// `thobjmp`: adds the item with the points it gives or takes.
const TileProfile& pointTile();
/// `thobjp`, the tile with a choice of units.
const TileProfile& unitTile();

/// What a host gives a tile.
struct Tile {
    QString goodsCode; ///< `pgoodno`; a code or a barcode
    QString goodsName; ///< `pgoodname`
    QString picture;   ///< `ppath`
    Decimal price;     ///< `pprice`
    Decimal figure;    ///< `ptunitqty` of the timed tile, `ppoint` of the point tile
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
