#pragma once

// What the ordering screen gives its menu-item buttons besides its grids: the forms that choose an item's options,
// sizes and add-ons, its keypads, the scale and the customer displays. Each member names the host's own name for it.

#include "controls/restaurant/restaurant_host.h"
#include "schema/declare.h"

namespace kesta {
class SerialPort;
class Workspace;
} // namespace kesta

namespace kesta::restaurant {

/// The menu item that a choice form is opened for.
struct ItemRef {
    QString menu;
    int kind = 0, item = 0;
};

/// What the quantity promotion offers through the host's form `getitemg`.
struct AddOnOffer {
    QString touchedName;       ///< `lcMgoodname2`
    QString goodsCode;         ///< `lcRet_goodno`
    QString goodsName;         ///< `lcRet_goodname`
    Decimal listPrice;         ///< `lnRet_listprice`
    int kind = 0;              ///< `lnRet_kpkno`
    Decimal cost;              ///< `lnRet_gcost`
    Decimal counted;           ///< `lnTot_tsqty`: what the order holds of the touched item that no promotion used
    Decimal mostQuantity;      ///< `lnMaxqty`
    Decimal threshold, factor; ///< `lnSelqty`, `lnSelqty2`
    Decimal price, rate;       ///< `lnPromprice`, `lnPromdis`
};

/// The columns that the pairing list adds to the combination promotion's rows, for the form `getvxmenui2`.
namespace pairing {
inline const NumberColumn chkmark{"chkmark", 1};    ///< 1: add this paired item
inline const NumberColumn selqty{"selqty", 13, 4};  ///< how many
inline const TextColumn goodname2{"goodname2", 40}; ///< the paired item's name
inline const TextColumn mkdname{"mkdname", 40};
inline const NumberColumn saleprice{"saleprice", 14, 4}; ///< its list price
} // namespace pairing

/// What the taste-set form `flavorform` hands back when tastes were chosen.
struct TasteSet {
    QString memo, names; ///< `lcTemp_memo`, `lcTemp_memon`
    Decimal surcharge;   ///< `lnTemp_oaddprice`
};

class MenuItemHost {
public:
    virtual ~MenuItemHost() = default;

    /// `vxbomadd1`, or `mvxbomadd1` in mobile ordering, with the taste source ("1": the kind's, "0": the item's): it
    /// sets the size and taste results of the choice state and answers `lRet`.
    virtual bool chooseSizeAndTastes(const QString& form, const ItemRef& item, const QString& tasteSource) = 0;
    /// `vxbomadd2` or `mvxbomadd2`: it sets the set-meal results; the `lRet` it set, if it set one.
    virtual std::optional<bool> chooseSetMeal(const QString& form, const ItemRef& item) = 0;
    /// `getitemg`: the add-on quantity taken (`lnRet_gqty` with `lnRet_ok` 1), or none.
    virtual std::optional<Decimal> offerAddOn(const AddOnOffer& offer) = 0;
    /// `getvxmenui2` over the pairing list, whose `chkmark` and `selqty` it may change.
    virtual void choosePairings(const QString& touchedName, const Decimal& counted, Rows& list) = 0;
    /// `flavorform` for an item of the two-level layout: the tastes chosen, or none.
    virtual std::optional<TasteSet> chooseTasteSet(const QString& menu, int item, const QString& name) = 0;
    /// `readweight` on `qxmscomqty` at that port: the weight, 0 when nothing was read.
    virtual Decimal readWeight(int port) = 0;
    /// `shape7.Click`: the host's keypad for the current line.
    virtual void editLineQuantity() = 0;
    /// Where the program's screens open, the keypad `qtyadd` among them.
    virtual Workspace& workspace() = 0;

    virtual int poleDisplayPort() const = 0; ///< `pdispport`
    /// `qxmscom2`: the digit display's port, which the host keeps open; null when there is none.
    virtual SerialPort* digitDisplay() = 0;
    /// Where the second-screen tables lie.
    virtual QString secondScreenFolder() const = 0;
};

} // namespace kesta::restaurant
