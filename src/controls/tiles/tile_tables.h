#pragma once

// The tables that the item tiles read. A host keeps them in a goods database linked from the stock program's folder,
// whose goods and customers carry more columns than ours; a host over SQL has the same tables as twins named with
// "kd_" in front, reached through its own connection. Each is declared once, under both names, and no builder makes
// them: the host brings them.

#include "schema/declare.h"

namespace kesta::tiles {

/// The goods as the stock program keeps them: our layout with dealer levels 6 to 9, assembly, weighing, price breaks
/// and tax flags.
struct LinkedGoodsTable : Table {
    LinkedGoodsTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname, 40);
    KESTA_TEXT(gbarcode, 25);
    KESTA_TEXT(kindno, 10);
    KESTA_NUMBER(discrate, 10, 4);
    KESTA_NUMBERS(14, 4, listprice, listprice1, listprice2, listprice3, listprice4, listprice5, listprice6, listprice7,
                  listprice8, listprice9);
    KESTA_NUMBERS(13, 3, quantity, safeqty);
    KESTA_TEXT(photopath, 50);
    KESTA_NUMBERS(14, 4, cost, scost);
    KESTA_NUMBER(cobmk, 1);          // 1: assembled from the items of its bill of materials
    KESTA_NUMBER(limitprice, 14, 4); // lowest selling price
    KESTA_NUMBER(weightmk, 1);       // 1: sold by weight
    KESTA_NUMBER(wgw, 8, 3);         // tare taken off a reading
    KESTA_NUMBER(pgmark, 1);         // 1: the host takes over its lines
    KESTA_NUMBERS(13, 3, maxqty1, maxqty2, maxqty3, maxqty4, maxqty5, maxqty6, maxqty7, maxqty8, maxqty9, maxqty10);
    KESTA_NUMBERS(14, 4, mprice1, mprice2, mprice3, mprice4, mprice5, mprice6, mprice7, mprice8, mprice9, mprice10);
    KESTA_NUMBER(notaxmk, 1);  // 1: tax-free
    KESTA_NUMBER(staxmk, 1);   // 1: carries a special duty
    KESTA_NUMBER(stax, 14, 4); // the duty per unit
    KESTA_NUMBER(shmark, 1);   // 1: the duty stays in the taxable amount
    KESTA_NUMBER(zmark, 1);    // 1: zero-rated
    KESTA_TEXT(spec_, 40);
    KESTA_TEXT(unit, 4);
    KESTA_TEXT(wunit, 4);                                              // the unit of weight it is priced by
    KESTA_NUMBER(wgprice, 14, 4);                                      // the price of one unit of weight
    KESTA_TEXT(unitp, 10);                                             // the unit on a rental slip
    KESTA_NUMBERS(10, 4, gdrate1, gdrate2, gdrate3, gdrate4, gdrate5); // commission shares
    KESTA_NUMBER(gw, 8, 3);                                            // tare of the commission tiles
    KESTA_NUMBER(bommark, 1);                                          // 1: compound, entered through the host's form
    KESTA_NUMBER(peoplemk, 1);                                         // 1: ask for a number of people
    KESTA_TEXT(pgoodno, 20);                                           // the item of which this one is another unit
    KESTA_NUMBER(pqty, 13, 3);                                         // how many of that item it holds
    KESTA_NUMBER(tunitqty, 10, 2);                                     // time per unit
    KESTA_NUMBER(stopmark, 1);                                         // 1: withdrawn from use
    KESTA_NUMBER(prmark, 1);                                           // not 0: made to order with options
    KESTA_NUMBER(pointtype, 1);                                        // PointKind
    KESTA_NUMBER(pointqty, 13, 3);                                     // points per unit
    KESTA_BY_NUMBER(gdrate, 5);

    KESTA_BY_NUMBER(maxqty, 10);
    KESTA_BY_NUMBER(mprice, 10);
    /// The price of dealer level 1 to 9.
    const NumberColumn& dealerPrice(int level) const { return numbered(listprice1, level, 9); }
};

/// The price breaks of the SQL twin, which keeps them apart from the goods.
struct PriceBreaksTable : Table {
    PriceBreaksTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBERS(13, 3, maxqty1, maxqty2, maxqty3, maxqty4, maxqty5, maxqty6, maxqty7, maxqty8, maxqty9, maxqty10);
    KESTA_NUMBERS(14, 4, mprice1, mprice2, mprice3, mprice4, mprice5, mprice6, mprice7, mprice8, mprice9, mprice10);
    KESTA_BY_NUMBER(maxqty, 10);
    KESTA_BY_NUMBER(mprice, 10);
};

/// What the tiles read of a customer.
struct LinkedCustomerTable : Table {
    LinkedCustomerTable(const char* container, const char* name);
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(outside, 2);      // dealer level, 0 for none
    KESTA_NUMBER(discrate, 10, 4); // discount in percent, 0 for none
    KESTA_TEXT(vipno, 20);
    KESTA_TEXT(ctmname, 50);
    KESTA_TEXT(mobtel, 20);
    KESTA_TEXT(attention, 30);
    KESTA_NUMBER(prepay, 14, 4);
    KESTA_DATE(enddate);
    KESTA_TEXT(photo01, 50);
};

/// `endsales`: a period in which an item may not be sold.
struct StopSaleTable : Table {
    StopSaleTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(gmark, 1); // 0: in force; anything else: lifted
    KESTA_DATE(besdate, eesdate);
};

/// `cgitem`: a customer's own price of an item.
struct CustomerPriceTable : Table {
    CustomerPriceTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(ctmno, 10);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_DATE(edate); // valid until; empty for no end
};

/// `opitem`: the stored sales lines.
struct StoredSaleLineTable : Table {
    StoredSaleLineTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(ctmno, 10);
    KESTA_DATE(tradedate);
    KESTA_NUMBER(saleprice, 14, 4);
};

/// `bom`: an item assembled from others.
struct AssemblyTable : Table {
    AssemblyTable(const char* container, const char* name);
    KESTA_TEXT(prodno, 20);
};

/// `bitem`: the components of an assembled item.
struct ComponentTable : Table {
    ComponentTable(const char* container, const char* name);
    KESTA_TEXT(prodno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(bomqty, 13, 3); // per unit of the assembled item
};

/// `promotion1` and `promotion2`: an item's promotions in a window of dates and times.
struct PromotionTable : Table {
    PromotionTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodno2, 20);                   // the add-on item of a quantity promotion
    KESTA_NUMBERS(13, 3, tradeqty, tradeqty2); // its threshold and add-on factor
    KESTA_DATE(begdate, enddate);
    KESTA_NUMBER(beghour, 2);
    KESTA_NUMBER(begmin, 2);
    KESTA_NUMBER(endhour, 2);
    KESTA_NUMBER(endmin, 2);
    KESTA_NUMBERS(1, 0, day1, day2, day3, day4, day5, day6, day7); // Monday to Sunday; 1: valid that day
    KESTA_NUMBER(day10, 1);                                        // 1: within the window it sells only on flagged days
    KESTA_NUMBER(promprice, 14, 4);                                // 0 for none
    KESTA_NUMBER(promdis, 10, 4);                                  // rate in percent, 0 for none

    KESTA_BY_NUMBER(day, 7);
};

/// `prbitem`: the options of an item made to order.
struct ProcessOptionTable : Table {
    ProcessOptionTable(const char* container, const char* name);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(mkno, 10);
    KESTA_TEXT(mkspec, 250); // how it is to be made
    KESTA_NUMBER(pkno, 10);
};

/// `makei`: the names of the options.
struct ProcessTable : Table {
    ProcessTable(const char* container, const char* name);
    KESTA_TEXT(mkno, 10);
    KESTA_TEXT(mkname, 40);
};

/// One set of the tables: the local ones or their SQL twins.
struct TileTables {
    const LinkedGoodsTable& goods;
    const PriceBreaksTable& goods2;
    const LinkedCustomerTable& ctm;
    const StopSaleTable& endsales;
    const CustomerPriceTable& cgitem;
    const StoredSaleLineTable& opitem;
    const AssemblyTable& bom;
    const ComponentTable& bitem;
    const PromotionTable& promotion1;
    const PromotionTable& promotion2;
    const ProcessOptionTable& prbitem;
    const ProcessTable& makei;

    std::vector<const Table*> all() const;
};

const TileTables& localTables();
/// `kd_goods`, `kd_promotion1` ...
const TileTables& twinTables();

} // namespace kesta::tiles
