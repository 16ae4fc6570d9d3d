#pragma once

#include "schema/declare.h"

namespace kesta {
inline namespace kd {

/// An item that is lent, sold or handed out, or a piece of equipment. The stock program shares this layout.
struct GoodsTable : Table {
    GoodsTable();
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname, 40);
    KESTA_TEXT(spec_, 40);          // size, grade or model
    KESTA_NUMBER(quantity, 13, 3);  // on hand over all warehouses
    KESTA_NUMBER(safeqty, 13, 3);   // safety stock
    KESTA_TEXT(stocks, 15);         // where it is kept
    KESTA_NUMBER(listprice, 14, 4); // standard selling price
    KESTA_TEXT(cur_c, 3);           // unused
    KESTA_NUMBER(cost, 14, 4);
    KESTA_TEXT(cur_s, 3); // unused
    KESTA_TEXT(unit, 4);
    KESTA_TEXT(unitf, 4);   // unused
    KESTA_TEXT(supno, 10);  // main supplier
    KESTA_TEXT(kindno, 10); // category (kind)

    // Unused.
    KESTA_NUMBER(initqty, 13, 3);
    KESTA_NUMBERS(10, 4, pquan, pquan1);
    KESTA_TEXT(punit1, 4);
    KESTA_NUMBER(pquan2, 10, 4);
    KESTA_TEXT(punit2, 4);
    KESTA_MEMO(desc1);

    KESTA_MEMO(desc2);           // product description
    KESTA_DATE(lastout, lastin); // unused
    KESTA_MEMO(rem);
    KESTA_NUMBER(nw, 8, 3);             // unused
    KESTA_NUMBER(gw, 8, 3);             // tare, taken off a reading of the scale
    KESTA_TEXT(gwunit, 4);              // unused
    KESTA_NUMBERS(8, 3, gweight, meas); // unused
    KESTA_TEXT(photopath, 50);
    KESTA_NUMBER(discrate, 10, 4); // discount in percent; 0 for none
    // Prices of the five dealer levels.
    KESTA_NUMBERS(14, 4, listprice1, listprice2, listprice3, listprice4, listprice5);
    KESTA_TEXT(sgoodno, 30);  // maker's item number
    KESTA_TEXT(gbarcode, 25); // barcode

    // Unused.
    KESTA_NUMBER(poday, 10);
    KESTA_NUMBERS(13, 3, poqty, lowqty, upqty);
    KESTA_NUMBERS(14, 4, lastpri, lastcost, artcost, mancost, manucost, oemcost, levelman, levelmau, leveloem);
    KESTA_TEXT(model, 10);

    KESTA_TEXT(size1, 10); // printed on labels

    // Unused.
    KESTA_TEXT(mark1, 10);
    KESTA_TEXTS(3, cur_li, cur_lc);
    KESTA_NUMBERS(14, 4, totcost, totlevel);
    KESTA_NUMBER(grate, 10, 4);
    KESTA_TEXT(packing, 40);
    KESTA_TEXT(dts, 12);
    KESTA_DATE(datadate);
    KESTA_NUMBER(measunit, 10, 4);

    KESTA_NUMBER(scost, 14, 4); // standard cost
    KESTA_NUMBER(pkqty, 13, 4); // unused
    KESTA_NUMBER(stopmark, 1);  // 1: withdrawn from sale

    // Unused.
    KESTA_MEMO(desc11, desc12);
    KESTA_TEXT(packing2, 40);
    KESTA_NUMBERS(14, 3, pdcost, pdcost1);

    // Captions of the custom fields, then their values.
    KESTA_TEXTS(24, udfcap1, udfcap2, udfcap3, udfcap4, udfcap5, udfcap6, udfcap7, udfcap8, udfcap9, udfcap10, udfcap11,
                udfcap12, udfcap13, udfcap14, udfcap15, udfcap16, udfcap17, udfcap18, udfcap19, udfcap20);
    KESTA_TEXTS(60, udffld1, udffld2, udffld3, udffld4, udffld5, udffld6, udffld7, udffld8, udffld9, udffld10, udffld11,
                udffld12, udffld13, udffld14, udffld15, udffld16, udffld17, udffld18, udffld19, udffld20);
    KESTA_TEXT(ctmno, 10);    // the member who has it on loan
    KESTA_TEXT(btradeno, 10); // the rental slip of that loan
    KESTA_DATE(bbdate);       // start of the loan
    KESTA_DATE(bedate);       // its expected end
    KESTA_INTEGER(omark);     // 1: shown on the rental board
    KESTA_INTEGER(equipment); // 1: equipment that can be booked

    KESTA_BY_NUMBER(udfcap, 20);
    KESTA_BY_NUMBER(udffld, 20);
    const NumberColumn& dealerPrice(int n) const { return numbered(listprice1, n, 5); }
};
extern const GoodsTable goods;

/// Never holds a row; it gives the layout of a row of three equipment buttons.
struct GoodsviewTable : Table {
    GoodsviewTable();
    KESTA_TEXT(goodno1, 20);
    KESTA_TEXT(goodname1, 40);
    KESTA_TEXT(goodno2, 20);
    KESTA_TEXT(goodname2, 40);
    KESTA_TEXT(goodno3, 20);
    KESTA_TEXT(goodname3, 40);
};
extern const GoodsviewTable goodsview;

/// The quantity of one item in one warehouse.
struct DgoodsTable : Table {
    DgoodsTable();
    KESTA_TEXT(stno, 10); // warehouse; may be blank
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(quantity, 13, 3);
};
extern const DgoodsTable dgoods;

/// A warehouse.
struct StockTable : Table {
    StockTable();
    KESTA_TEXT(stno, 10);
    KESTA_TEXT(stname, 20);
    KESTA_TEXT(ctmno2, 10); // unused
};
extern const StockTable stock;

extern const View goodsview_tv, stock_v, stock_sv, stock_cv;
extern const View goods_sv;  // without the custom, loan and equipment columns
extern const View goods2_sv; // equipment only
extern const View goods_tv;  // names and codes, by name

} // namespace kd
} // namespace kesta
