#pragma once

// The restaurant tables that the option grids read. A host keeps them among its goods tables, or, over SQL, as twins
// named with "vx_" in front, reached through its own connection. Each is declared once, under both names, and no
// builder makes them: the host brings them.

#include "schema/declare.h"

namespace kesta::restaurant {

/// `vxmenu`: the menus.
struct MenuTable : Table {
    MenuTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_TEXT(vxmname, 40);
    KESTA_NUMBERS(10, 0, vxmcolor, vxmbcolor); // fore and background, RGB numbers; 0 for the default
    KESTA_TEXT(vxmfont, 40);                   // a font text
    KESTA_NUMBER(showmk, 1);
    KESTA_NUMBER(tindex, 5);
};

/// `vxmmk`: the kinds of a menu.
struct KindTable : Table {
    KindTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(mkdname, 40);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_NUMBERS(10, 0, vxkcolor, vxkbcolor);
    KESTA_TEXT(vxkfont, 40);
    KESTA_NUMBER(vxtqty, 5); // above 0: the kind offers tastes
};

/// `vxmmg`: the items of a kind.
struct MenuItemTable : Table {
    MenuItemTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(kpkno, 5);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXT(goodname2, 40);
    KESTA_NUMBER(listprice, 14, 4);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_NUMBERS(10, 0, vxgcolor, vxgbcolor);
    KESTA_TEXT(vxgfont, 40);
    // What ordering the item asks for.
    KESTA_NUMBER(pakmark, 1);                               // 1: a set meal
    KESTA_NUMBERS(5, 0, vxtqty, sizeqty, pakqty);           // above 0: it offers tastes, sizes, set-meal parts
    KESTA_NUMBERS(1, 0, stopmark, kbmark, nosmark, notdis); // stopped; keypad after the touch; no service; no discount
    KESTA_NUMBER(cost, 14, 4);
    KESTA_TEXT(mkdname, 40);
};

/// `vxmenui`: the items of a menu in the two-level layout. A host may keep the style fields `vxgcolor`, `vxgfont`
/// and `vxgbcolor` in it as well; whether it does comes from the stored table.
struct TwoLevelItemTable : Table {
    TwoLevelItemTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(goodname, 40);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_NUMBER(tiindex, 5);
    // What ordering the item asks for.
    KESTA_NUMBER(goodtype, 1);                      // 1: may have a taste set; 2: a set meal
    KESTA_NUMBERS(14, 4, cost, proprice, mebprice); // `proprice`: between `probdate` and `proedate`; a member's price
    KESTA_DATE(probdate, proedate);
    KESTA_NUMBERS(1, 0, nodismk, weightmk); // not discountable; sold by weight
    KESTA_TEXT(goodno, 20);
};

/// `taste`: the tastes of the two-level layout. A host may keep the style fields `vxtcolor`, `vxtfont` and
/// `vxtbcolor` in it as well.
struct TasteListTable : Table {
    TasteListTable(const char* container, const char* name);
    KESTA_TEXT(tasteno, 10);
    KESTA_TEXT(taname, 40);
    KESTA_NUMBER(taprice, 14, 4); // the surcharge
};

/// `vxtst`: the names of the taste groups and set-meal groups.
struct GroupNameTable : Table {
    GroupNameTable(const char* container, const char* name);
    KESTA_TEXT(gtstno, 20);
    KESTA_TEXT(gtstname, 40);
};

/// `vxmmgt` and `vxmmkt`: the taste groups offered for a menu item, or for a whole kind (`gpkno` 0).
struct OfferedGroupTable : Table {
    OfferedGroupTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(kpkno, 5);
    KESTA_NUMBER(gpkno, 5);
    KESTA_TEXT(gtstno, 20);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};

/// `vxmmgp`: the set-meal groups of a menu item.
struct SetMealGroupTable : Table {
    SetMealGroupTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(kpkno, 5);
    KESTA_NUMBER(gpkno, 5);
    KESTA_TEXT(gtstno, 20);
    KESTA_TEXT(pkname, 40);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};

/// What a taste and a set-meal item have alike: the choice buttons show either.
struct OptionItemTable : Table {
    OptionItemTable(const char* container, const char* name);
    KESTA_TEXT(gtstno, 20);
    KESTA_NUMBER(pkno, 5);
    KESTA_NUMBER(addprice, 14, 4); // the surcharge
    KESTA_NUMBER(oneflag, 1);      // 1: only one of the group
    KESTA_NUMBER(maxflag, 3);      // at most this many of the group, 0 for any
    KESTA_NUMBER(bbackcolor, 10);  // RGB number, 0 for the default
    KESTA_TEXT(gfontname, 40);     // a font text
    KESTA_NUMBER(gfontcolor, 10);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    /// What the button shows.
    virtual const TextColumn& caption() const = 0;
};

/// `vxtstm`: the tastes of a taste group.
struct TasteTable : OptionItemTable {
    TasteTable(const char* container, const char* name);
    KESTA_TEXT(vxtname, 40);
    const TextColumn& caption() const override { return vxtname; }
};

/// `vxtstgi`: the items of a set-meal group.
struct SetMealItemTable : OptionItemTable {
    SetMealItemTable(const char* container, const char* name);
    KESTA_TEXT(pkgoodname, 40);
    KESTA_NUMBER(minflag, 3);
    KESTA_NUMBER(qtyflag, 1);
    KESTA_NUMBER(pkqty, 5);
    const TextColumn& caption() const override { return pkgoodname; }
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(dflag, 1);
};

/// `vxmmgs`: the sizes of a menu item.
struct SizeTable : Table {
    SizeTable(const char* container, const char* name);
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(kpkno, 5);
    KESTA_NUMBER(gpkno, 5);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(sizename, 40);
    KESTA_NUMBER(listprice, 14, 4);
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
};

/// `vxtstg`: the header of a set-meal group.
struct SetMealHeaderTable : Table {
    SetMealHeaderTable(const char* container, const char* name);
    KESTA_TEXT(gtstno, 20);
    KESTA_NUMBER(addmark, 1);     // not 0: an item's surcharge counts once for each of its quantity
    KESTA_NUMBER(taddpri, 14, 4); // above 0: the group's fixed surcharge, in place of its items'
    // As the parts of a set meal of the two-level layout, which a host may also give `igpkno` and `gvxmno`: the part
    // as an item of its own. Whether it does comes from the stored table.
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(goodname, 40);
    KESTA_NUMBER(saleprice, 14, 4);
};

/// The host's order being taken: its head `outp_v`, one row.
struct OrderHeaderTable : Table {
    OrderHeaderTable();
    KESTA_NUMBERS(10, 0, imaxno, bmaxno); // the last line key and touch batch key given out
    KESTA_NUMBERS(10, 0, pkno, vxgno, vxkno);
    KESTA_NUMBER(taxrate, 6, 2); // percent
    KESTA_TEXT(ctmno, 10);       // the customer of the two-level layout
};
extern const OrderHeaderTable outp_v;

/// Its lines, `opitem_v`.
struct OrderLineTable : Table {
    OrderLineTable();
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBERS(10, 0, vxkno, vxgno, pkno, bpkno); // `bpkno`: the touch that added it
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(okind, 4);
    KESTA_TEXT(goodno, 20);
    KESTA_TEXTS(60, goodname2, mkdname);
    KESTA_NUMBERS(13, 3, tradeqty, tradeqty2);
    KESTA_NUMBERS(14, 4, saleprice, saleprice2, listprice, cost); // `saleprice2`: before surcharges
    KESTA_NUMBERS(1, 0, notdis, nosmark);
    KESTA_TEXTS(254, rem, orem, omemo, pmemo, smemo, sizerem, pgrem); // the memos and the names of the choice
    KESTA_NUMBERS(14, 4, oaddpri, paddpri);                           // the taste and set-meal surcharges
    KESTA_TEXT(gnote15, 15);
    KESTA_TEXT(gnote2, 40);
    KESTA_NUMBER(prtmark, 1);
};
extern const OrderLineTable opitem_v;

/// One set of the tables: the local ones or their SQL twins.
struct RestaurantTables {
    const MenuTable& vxmenu;
    const KindTable& vxmmk;
    const MenuItemTable& vxmmg;
    const TwoLevelItemTable& vxmenui;
    const TasteListTable& taste;
    const GroupNameTable& vxtst;
    const OfferedGroupTable& vxmmgt;
    const OfferedGroupTable& vxmmkt;
    const SetMealGroupTable& vxmmgp;
    const TasteTable& vxtstm;
    const SetMealItemTable& vxtstgi;
    const SizeTable& vxmmgs;
    const SetMealHeaderTable& vxtstg;

    std::vector<const Table*> all() const;
};

const RestaurantTables& localTables();
/// `vx_vxtst`, `vx_vxmmgt` ...
const RestaurantTables& twinTables();

} // namespace kesta::restaurant
