/*
 * Builds the constant descriptions that tell the tile classes apart, one accessor to a class. Each
 * accessor fills a function-local static on its first call, so a profile is built once and the
 * reference stays good until the program ends. Most start from `plainTile`, which turns off what
 * `TileProfile` has on by default, and then add what their class needs; the sale and SQL tiles
 * start from the defaults themselves. The point tile copies the timed profile and the unit tile
 * the commission profile, so a change to either reaches its copy too.
 */
#include "controls/tiles/sale_touch.h"

namespace kesta::tiles {

namespace {

/// A tile that adds one line a touch at a dealer's price of five levels, with none of the sale tile's stop-sale
/// periods, merging, scale, price breaks, hand-off, assembly, price floor, promotions, picture or second screen.
TileProfile plainTile(const QString& name)
{
    // What is not set below keeps the default of `TileProfile`. A feature added there as on by
    // default therefore reaches each tile built from here, unless it is turned off here as well.
    TileProfile tile{.name = name};
    tile.priceBreaks.reset();
    tile.dealerLevels = 5;
    tile.dealerSwitch = false;
    tile.customerPriceLists = false;
    tile.combinedBarcodes = false;
    tile.discountItems = false;
    tile.stopSale = false;
    tile.merges = false;
    tile.weighs = false;
    tile.warnsOfStock = false;
    tile.handsOverFlagged = false;
    tile.priceFloor = false;
    tile.assembles = false;
    tile.promotes = false;
    tile.showsPicture = false;
    tile.secondScreen = false;
    tile.emptyTileHidden = false;
    return tile;
}

} // namespace

const TileProfile& saleTile()
{
    // Only the name is given: the defaults of `TileProfile` are this tile's behaviour, so changing
    // a default changes the sale tile.
    static const TileProfile profile{.name = "thobj"};
    return profile;
}

const TileProfile& sqlSaleTile()
{
    // The lambda runs at once, which lets the profile be put together by assignments and still be
    // const.
    static const TileProfile profile = [] {
        TileProfile tile{.name = "thobjs", .overSql = true};
        // The same questions as the sale tile's, asked at other positions: the price policy is at
        // 4/79 here and at 3/133 there.
        tile.pricePolicy = setting::sql::pricePolicy;
        tile.priceBreaks = setting::sql::priceBreaks;
        tile.timedPromotions = setting::sql::timedPromotions;
        tile.quantityPromotions = setting::sql::quantityPromotions;
        tile.customerPriceNeverFirst = setting::sql::customerPriceNeverFirst;
        tile.taxByGoodsFlags = setting::sql::taxByGoodsFlags;
        tile.lineEditAfterTouch = setting::sql::lineEditAfterTouch;
        tile.dealerLevels = 5;
        tile.combinedBarcodes = false;
        tile.discountItems = false;
        tile.merges = false;
        tile.weighs = false;
        tile.warnsOfStock = false;
        tile.handsOverFlagged = false;
        tile.priceFloor = false;
        tile.assemblyNeedsSetting = false;
        tile.marksComponents = false;
        tile.promotionsBySlipDate = true;
        tile.breaksFromOwnTable = true;
        tile.keepsLineAmounts = true;
        tile.taxRate = TaxRate::Five;
        tile.clearsWithoutLine = true;
        tile.secondScreen = false;
        tile.emptyTileHidden = false;
        return tile;
    }();
    return profile;
}

const TileProfile& processTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = plainTile("thobjpr");
        tile.followsHost = true;
        tile.pricePolicy = setting::process::pricePolicy;
        tile.taxByGoodsFlags = setting::process::taxByGoodsFlags;
        // Position 6/377 also holds the SQL tile's pole mode, so a new value there bears on both
        // tiles.
        tile.lineEditAfterTouch = setting::process::lineEditAfterTouch;
        // The sale tile reads this same position, 1/328, the other way round, so one stored value
        // gives the two tiles opposite answers.
        tile.standardCost = setting::process::standardCost;
        tile.merge = setting::process::mergeTouches;
        // `plainTile` has cleared this flag; naming the position in `merge` does not set it again.
        tile.merges = true;
        tile.processOptions = true;
        tile.counts = Counts::MainLines;
        tile.taxRate = TaxRate::Headers;
        // The empty last member names no switch for a unit price on the digit display; the rental
        // tile names one.
        tile.classicPole = ClassicPole{setting::process::poleDisplay, setting::process::poleSelector, {}};
        tile.speaksEnglish = true;
        return tile;
    }();
    return profile;
}

const TileProfile& rentalTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = plainTile("thobjr");
        tile.rentalSlip = true;
        tile.pricing = Pricing::DealerUnlessListOnly;
        tile.listPriceOnly = setting::rental::listPriceOnly;
        tile.taxByGoodsFlags.reset();
        tile.lineEditAfterTouch = setting::rental::lineEditAfterTouch;
        // `rentitem_v` has no `saleprice2`, `cost` or `stax` column, so a rental line has no place
        // for these values.
        tile.writesFirstPrice = false;
        tile.writesCost = false;
        tile.writesDuty = false;
        // `rent_v`, unlike `outp_v`, has no `taxrate` column from which a rate could be taken.
        tile.taxRate = TaxRate::Five;
        tile.nameByCharacters = true;
        tile.classicPole =
            ClassicPole{setting::rental::poleDisplay, setting::rental::poleSelector, setting::digitShowsUnitPrice};
        return tile;
    }();
    return profile;
}

const TileProfile& commissionTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = plainTile("thobjps");
        tile.followsHost = true;
        tile.pricePolicy = setting::commission::pricePolicy;
        tile.taxByGoodsFlags = setting::commission::taxByGoodsFlags;
        tile.lineEditAfterTouch = setting::commission::lineEditAfterTouch;
        tile.lineEditToo = setting::commission::lineEditToo;
        tile.standardCost = setting::commission::standardCost;
        tile.merge = setting::commission::mergeTouches;
        tile.merges = true;
        tile.weighs = true;
        tile.textScale = true;
        tile.scaleSwitches = true;
        tile.tareFromGw = true;
        tile.commissions = true;
        tile.compoundForm = true;
        tile.peopleCount = true;
        tile.keepsLineAmounts = true;
        tile.roundsLineAmounts = false;
        tile.taxRate = TaxRate::Five;
        tile.classicPole = ClassicPole{setting::commission::poleDisplay, setting::commission::poleSelector,
                                       setting::digitShowsUnitPrice};
        // `secondScreen` stays off, as `plainTile` left it; this feed is a separate member with
        // its own on and off switches.
        tile.secondScreenBeside = SecondScreenFeed{setting::commission::secondScreen,
                                                   setting::commission::secondScreenOff, Box::TotalQuantity};
        tile.speaksEnglish = true;
        return tile;
    }();
    return profile;
}

const TileProfile& currencyTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = plainTile("thobjtax");
        tile.followsHost = true;
        tile.customerTerms = false;
        tile.pricing = Pricing::ListPrice;
        tile.taxByGoodsFlags = setting::currency::taxByGoodsFlags;
        tile.lineEditAfterTouch.reset();
        tile.writesFirstPrice = false;
        tile.writesCost = false;
        tile.extra = Extra::Currency;
        tile.counts = Counts::Nothing;
        tile.taxedKind = "應稅";
        tile.taxRate = TaxRate::Headers;
        tile.taxOfTaxedSlips = setting::currency::taxOfTaxedSlips;
        tile.showsCurrentLine = false;
        // The digit display's unit-price switch is this tile's own, at 1/345; the rental and
        // commission tiles share 0/171.
        tile.classicPole = ClassicPole{setting::currency::poleDisplay, setting::currency::poleSelector,
                                       setting::currency::digitShowsUnitPrice};
        return tile;
    }();
    return profile;
}

const TileProfile& timedTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = plainTile("thobjmt");
        tile.followsHost = true;
        tile.customerTerms = false;
        tile.resolves = false;
        tile.stopUse = true;
        tile.pricing = Pricing::ListPrice;
        tile.standardCost = setting::timed::standardCost;
        tile.taxByGoodsFlags.reset();
        tile.lineEditAfterTouch.reset();
        tile.writesDuty = false;
        tile.extra = Extra::Time;
        // The host also has a box for the total time divided by 60: a total of 90 stands there as
        // 1.5.
        tile.counts = Counts::Time;
        tile.taxRate = TaxRate::Headers;
        tile.writesTaxBase = false;
        tile.textTile = true;
        tile.classicPole = ClassicPole{setting::timed::poleDisplay, setting::timed::poleSelector, {}};
        tile.secondScreenBeside =
            SecondScreenFeed{setting::timed::secondScreen, setting::timed::secondScreenOff, Box::LineCount, true};
        return tile;
    }();
    return profile;
}

const TileProfile& pointTile()
{
    static const TileProfile profile = [] {
        // Copies the finished timed profile, building it first if need be; the original stays as
        // it is. The dependency must run one way only: were `timedTile` to call back here, a
        // static would be entered again while still being initialised, which is undefined.
        TileProfile tile = timedTile();
        tile.name = "thobjmp";
        tile.followsHost = false;
        // Changed together with `counts`, so that what a line carries and what is totalled are
        // both points; the copy brought time for both.
        tile.extra = Extra::Points;
        tile.counts = Counts::Points;
        // Without this the copy would keep the timed tile's second-screen feed.
        tile.secondScreenBeside.reset();
        return tile;
    }();
    return profile;
}

const TileProfile& unitTile()
{
    static const TileProfile profile = [] {
        TileProfile tile = commissionTile();
        tile.name = "thobjp";
        // `weighs` stays on from the copied profile; only the text reply and the extra scale
        // switches go.
        tile.textScale = false;
        tile.scaleSwitches = false;
        tile.keepsLineAmounts = false;
        // Leaves 6/33, copied with `lineEditAfterTouch`, as the one position for the line edit;
        // the commission tile also has 0/181.
        tile.lineEditToo.reset();
        tile.unitChoice = true;
        return tile;
    }();
    return profile;
}

} // namespace kesta::tiles
