#pragma once

// What a host screen gives the item tiles: its open slip, its boxes, its switches and its devices. A tile reaches
// its host through this and nothing else. Each member names the host's own name for it.

#include "controls/tiles/tile_tables.h"
#include "platform/db/rows.h"

#include <optional>
#include <variant>

namespace kesta {
class Reader;
class SerialPort;
} // namespace kesta

namespace kesta::tiles {

/// The header of the open slip, `outp_v`: one row.
struct SlipHeaderTable : Table {
    SlipHeaderTable();
    KESTA_NUMBER(imaxno, 10);                    // the last line key given out
    KESTA_NUMBER(bmaxno, 10);                    // the last line group given out
    KESTA_NUMBER(taxrate, 6, 2);                 // percent
    KESTA_NUMBERS(14, 4, taxamount, taxamount0); // taxable and zero-rated amounts
    KESTA_DATE(tradedate);
    KESTA_TEXT(ctmno, 10);
    KESTA_TEXT(curtype, 3);      // the slip's currency; blank for "NTD"
    KESTA_NUMBER(exrate, 12, 6); // its rate; 0 for 1
};
extern const SlipHeaderTable outp_v;

/// The lines of the open slip, `opitem_v`.
struct SlipLineTable : Table {
    SlipLineTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1); // order on the slip
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBER(tradeqty, 13, 3);
    KESTA_NUMBERS(14, 4, saleprice, saleprice2); // unit price, and before promotions
    KESTA_NUMBER(pkno, 10);                      // the line key
    KESTA_TEXT(rem, 40);
    KESTA_NUMBER(cost, 14, 4);
    KESTA_NUMBER(stax, 14, 4);
    KESTA_TEXT(okind, 2);    // LineKind
    KESTA_TEXT(prodno, 20);  // the assembled item of a component line
    KESTA_TEXT(gnote15, 15); // a component's quantity per unit; "Y": used up by a quantity promotion
    KESTA_NUMBER(discrate, 10, 4);
    KESTA_NUMBER(gamount, 14, 4);                            // the line amount, kept by the SQL tile
    KESTA_NUMBER(amount, 14, 4);                             // the line amount, kept by the currency tile
    KESTA_NUMBERS(14, 4, oprice, oamount);                   // unit price and amount in the slip's currency
    KESTA_NUMBERS(10, 4, rate1, rate2, rate3, rate4, rate5); // commission shares
    KESTA_NUMBER(peopleqty, 6);
    KESTA_NUMBER(prtmark, 1);
    KESTA_TEXT(goodno2, 20);                     // the item of which this line's item is another unit
    KESTA_NUMBER(wtradeqty, 13, 3);              // the quantity in units of that item
    KESTA_NUMBER(tunitqty, 10, 2);               // time per unit
    KESTA_NUMBER(pointqty, 13, 3);               // points per unit; taken points are below 0
    KESTA_NUMBER(bpkno, 10);                     // the line group: an item made to order and its options
    KESTA_TEXT(goodname2, 40);                   // what an option line shows
    KESTA_TEXTS(250, pklist1, pklist2, pklist3); // the keys of the chosen options; the form's texts
    KESTA_BY_NUMBER(rate, 5);
};
extern const SlipLineTable opitem_v;

/// The header of the open rental slip, `rent_v`.
struct RentalHeaderTable : Table {
    RentalHeaderTable();
    KESTA_NUMBER(imaxno, 10);
    KESTA_NUMBER(taxamount, 14, 4);
};
extern const RentalHeaderTable rent_v;

/// The lines of the open rental slip, `rentitem_v`.
struct RentalLineTable : Table {
    RentalLineTable();
    KESTA_NUMBER(line_no, lineNumberWidth, 1);
    KESTA_TEXT(goodno, 20);
    KESTA_NUMBERS(13, 3, rentqty, tradeqty);
    KESTA_NUMBER(saleprice, 14, 4);
    KESTA_NUMBER(pkno, 10);
    KESTA_TEXT(unitp, 10); // the goods' unit text
};
extern const RentalLineTable rentitem_v;

/// The texts of `okind`.
namespace lineKind {
inline const QString component = "附", promotion = "促", discount = "折";
}

/// The host's boxes, by role. The weighing tile's host gives some of them other roles.
enum class Box {
    Key,                            ///< `fgetkey2`: the slip's customer; the weighed item's code
    InvoiceKind,                    ///< `getkey11`: "三聯" makes the tiles work out the tax
    CurrentName,                    ///< `stextbox1`: the current line's goods name, its first 12 bytes
    CurrentLine,                    ///< `stextbox2`: the current line's `line_no`
    TotalWithTax,                   ///< `stextbox3`
    Input,                          ///< `stextbox4`: where the weighing host takes its input
    InputMode,                      ///< `stextbox5`
    LineCount,                      ///< `stextbox8`
    TotalQuantity,                  ///< `stextbox9`
    CurrentQuantity,                ///< `stextbox10`
    TotalInHours,                   ///< `stextbox11`: the timed tile's total time divided by 60, in parentheses
    ItemSize,                       ///< `getkey1`: the weighed item's size or grade, 品項規格
    Unit,                           ///< `getkey3`
    Name,                           ///< `getkey4`
    WeightUnit,                     ///< `getkey5`
    Amount,                         ///< `getkey6`: the sum of the line amounts; the weight
    Tax,                            ///< `getkey7`
    PricePerWeight,                 ///< `getkey8`
    ForeignAmount = PricePerWeight, ///< `getkey8` of the currency tile's host
};

/// What the quantity promotion offers through the host's form `getitemg`.
struct AddOnOffer {
    QString touchedName;  ///< `lcMgoodname`
    QString goodsCode;    ///< `lcRet_goodno`
    QString goodsName;    ///< `lcRet_goodname`
    Decimal cost;         ///< `lnRet_gcost`
    Decimal listPrice;    ///< `lnRet_listprice`
    Decimal threshold;    ///< `lnSelqty`
    Decimal factor;       ///< `lnSelqty2`
    Decimal mostQuantity; ///< `lnMaxqty`
    Decimal price;        ///< `lnPromprice`
    Decimal rate;         ///< `lnPromdis`
};

/// The options of an item made to order, as the form `prbom1` or `prbom1k` gets them.
struct ProcessOptions {
    QString form; ///< "prbom1" or "prbom1k"
    /// The item's rows of `prbitem` with `mkname`, their `mkspec` blanked, and the columns below for the form.
    Rows options;
};
/// What the form hands back (`lnCancelmk`, `lnPrtradeqty`, `lnPramount`, `lcPklist2`, `lcPklist3`).
struct ProcessChoice {
    Decimal quantity, price;
    QString pklist2, pklist3;
};
/// The columns added for the form: 1 in `chomk` marks a chosen option.
namespace processForm {
inline const NumberColumn chomk{"chomk", 1}, saleprice{"saleprice", 14, 4};
inline const TextColumn mkname{"mkname", 40}, mkspec2{"mkspec2", 250}, pklist2{"pklist2", 250}, pklist3{"pklist3", 250};
} // namespace processForm

/// A reading of the scale as `readweight` gives it: a number, or a text "weight,a.b.c".
using ScaleReply = std::variant<Decimal, QString>;

class TileHost {
public:
    virtual ~TileHost() = default;

    // The form set's properties.
    virtual int poleDisplayPort() const = 0; ///< `pdispport`
    virtual bool showsPictures() const = 0;  ///< `pshowpic`
    virtual bool showsPrices() const = 0;    ///< `pshowpri`
    virtual bool worksOverSql() const = 0;   ///< `psqlquery`
    virtual bool scaleOff() const = 0;       ///< `pnoweight`

    /// `outp_v`, with its one row.
    virtual Row& slipHeader() = 0;
    /// `opitem_v`.
    virtual Rows& slipLines() = 0;
    /// `rent_v`, with its one row, and `rentitem_v`: the open rental slip.
    virtual Row& rentalHeader() = 0;
    virtual Rows& rentalLines() = 0;
    /// The index of the current line of the open slip, or none.
    virtual std::optional<int> currentLine() const = 0;
    virtual void setCurrentLine(std::optional<int> index) = 0;

    virtual Value box(Box box) const = 0;
    virtual void setBox(Box box, const Value& value) = 0;
    /// Moves the focus to the box.
    virtual void focus(Box box) = 0;
    /// `xbrowse1.grid1.Refresh`.
    virtual void refreshGrid() = 0;
    /// `shape9.Click`: the edit of the current line.
    virtual void editCurrentLine() = 0;
    /// `shape48.Click`: takes over a line of a flagged item.
    virtual void takeOverFlaggedLine() = 0;
    /// `nPshowipicx`: 1 when the touched item's picture is shown; none when the host has no such variable.
    virtual std::optional<int> pictureSwitch() const = 0;
    /// `gphoto.image3`.
    virtual void showItemPicture(const QString& path) = 0;

    /// `qxmscom2`: the digit display's port, which the host keeps open; null when there is none.
    virtual SerialPort* digitDisplay() = 0;
    /// `readweight` on `qxmscomqty`.
    virtual ScaleReply readWeight(int port) = 0;
    /// The form `getitemg`: the quantity taken, or none when the user declines.
    virtual std::optional<Decimal> offerAddOn(const AddOnOffer& offer) = 0;
    /// The process-option form: it may mark and describe options; none when it was cancelled.
    virtual std::optional<ProcessChoice> chooseProcess(ProcessOptions& options) = 0;
    /// The form `bomadd`, which adds the lines of a compound item; the line key is already given out.
    virtual void addCompoundItem() = 0;
    /// The form `peopleadd`: the number of people, `lnPeopkeqty`.
    virtual Decimal askNumberOfPeople() = 0;
    /// The form `lookpgood` over the units of an item, in the order of their codes: the code chosen.
    virtual QString chooseUnit(const Rows& units) = 0;
    /// `cOpridec` and `cOamodec`: the decimals of unit prices and amounts in a foreign currency.
    virtual std::pair<int, int> foreignDecimals() const = 0;
    /// `_xconnectionid`: the SQL database of the twins; its statements may fail.
    virtual const Reader& sqlConnection() = 0;
    /// Where the second-screen tables lie.
    virtual QString secondScreenFolder() const = 0;
};

} // namespace kesta::tiles
