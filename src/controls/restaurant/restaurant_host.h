#pragma once

// What a host screen of the restaurant controls gives them: its properties, its button grids, the choice state of
// the item being ordered and its connection. A control reaches its host through this and nothing else; each member
// names the host's own name for it.

#include "platform/core/value.h"
#include "platform/db/rows.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kesta {
class Reader;
}

namespace kesta::restaurant {

/// A button of a grid, as the controls fill it; the host shows it.
struct GridButton {
    QString name; ///< composed: base name and counter, as `gbtnoi3`
    bool visible = false;
    QString caption;
    QString fontName;
    int fontSize = 0;
    int foreColour = 0;          ///< RGB number
    int background = 0;          ///< RGB number
    int refreshes = 0;           ///< how often a control refreshed it
    bool sunken = false;         ///< the group button's caption was touched
    bool pimgmk = false;         ///< shows its picture
    bool pictureShown = false;   ///< `Image1`
    QString ptasteno, pshowname; ///< a taste button's taste and the name it shows; `pprice` is its `paddprice`
    bool pselmk = false;         ///< a taste button shows its choice mark
    bool markShown = false;      ///< `selimg`
    QString priceText;           ///< an item button's `gprice`
    QString noteText;            ///< an item button's `gnote`: "X" and a set-meal item's quantity

    // Its members.
    int ppkno = 0;        ///< the item's sequence number
    Decimal pprice;       ///< the item's surcharge
    bool pselect = false; ///< shows as chosen
    int pqty = 0;         ///< a set-meal item's chosen quantity
    int pmode = 0;        ///< 1: a taste; 2: a set-meal item
    QString pvxgsno;      ///< a group button's group number
    QString pvxmenuno;    ///< the menu of a menu, kind or goods button
    int pvxkno = 0;       ///< the kind of a kind or goods button
    int pvxgno = 0;       ///< the item of a goods button
    QString pgoodno, pgoodname;
    int noteColour = 0; ///< the disabled fore colour of a goods button's note and price
};

/// A touch on the caption of a group, menu or kind button only gives it the sunken look.
inline void touchCaption(GridButton& button)
{
    button.sunken = true;
    ++button.refreshes;
}

/// The paging control `point1` of a grid.
struct PagingControl {
    bool visible = false;
    int ppmode = 0; ///< which grid of the screen it pages
    QString backCaption = "上頁", nextCaption = "下頁";
    QString fontName;
    bool bold = false;
};

/// A container of buttons named by a base name and a counter, with its paging control and the host's page count
/// and current page of it.
class ButtonGrid {
public:
    /// Refuses fewer than two buttons: a paged grid gives one of them to its paging control.
    ButtonGrid(QString container, const QString& baseName, int count);

    const QString& container() const { return container_; }
    int count() const { return int(buttons_.size()); }
    /// Button n, counting from 1.
    GridButton& button(int n) { return buttons_.at(n - 1); }
    const GridButton& button(int n) const { return buttons_.at(n - 1); }
    /// The button of that name, compared without regard to case; null when there is none.
    GridButton* find(const QString& name);

    PagingControl point1;
    int pages = 0; ///< page count, as `pvxmpageoi`
    int page = 0;  ///< current page, as `pvxmpageoin`

    /// Where the page on show begins and ends in the order of the read that gave it, so that the page next to it
    /// is read on from there by key.
    struct ShownPage {
        QString reading;
        int page = 0;
        std::optional<Row> first, last;
    };
    mutable ShownPage shown;

private:
    QString container_;
    std::vector<GridButton> buttons_;
};

/// The grids of the screens, each in its container.
enum class Grid {
    Menu,         ///< `menuctn`, `mbtn<n>`, `pmtotbtn`, `pvxmpage`/`pvxmpagen`
    Kind,         ///< `kindctn`, `kbtn<n>`, `pktotbtn`, `pvxkpage`/`pvxkpagen`
    Goods,        ///< `goodctn`, `gbtn<n>`, `pgtotbtn`, `pvxgpage`/`pvxgpagen`
    Size,         ///< `menuctn`, `gbtns<n>`, `pmtotbtns`
    TasteGroup,   ///< `menuctno`, `GBTNO<n>`, `pmtotbtno`, `pvxmpageo`/`pvxmpageon`
    TasteItem,    ///< `menuctnoi`, `gbtnoi<n>`, `pmtotbtnoi`, `pvxmpageoi`/`pvxmpageoin`
    SetMealGroup, ///< `menuctnp`, `GBTNP<n>`, `pmtotbtnp`, `pvxmpagep`/`pvxmpagepn`
    SetMealItem,  ///< `menuctnpi`, `gbtnpi<n>`, `pmtotbtnpi`, `pvxmpagepi`/`pvxmpagepin`
    Flavours,     ///< the taste screen's `gflavbtn1` to `gflavbtn35` on `form1` itself
};

/// The host form set's properties that the option grids read and set.
struct HostProperties {
    bool psqlquery = false;
    QString pvxmenuno;        ///< the menu being shown
    int pvxkno = 0;           ///< the kind being shown
    int pvxgno = 0;           ///< the menu item being ordered
    QString pvxgsno;          ///< the group whose items are shown
    int pvxgxno = 0;          ///< the first item of the group just shown
    QString podatatype = "0"; ///< "0": an item's own taste groups; else its kind's
    int xMobilemark = 0;      ///< `_xMobilemark`: 1 in mobile ordering, which opens the mobile forms
    /// `_xattachname`, `_xservice`, `_xdiscountname`: the names of the add-on kind, the service charge and the
    /// discount kind in English.
    QString xattachname = "Attach", xservice = "Service", xdiscountname = "Discount";
    // The taste screen's working choice.
    QString pmemo, prem;
    Decimal paddprice;
};

/// The boxes of `form1`, by their role on the item-option screen.
enum class Box {
    ChoiceName,  ///< `stextbox1`: the chosen size or set-meal items
    TasteNames,  ///< `stextbox2`: the chosen tastes
    ChoicePrice, ///< `stextbox3`: the size's price or the set meal's surcharge
    TastePrice,  ///< `stextbox4`: the tastes' surcharge

    // Their roles on the ordering screen.
    TotalWithTax = ChoicePrice, ///< `stextbox3`
    KindSum = TastePrice,       ///< `stextbox4`: the sum of the add-on lines
    TotalQuantity,              ///< `stextbox5`
    Amount,                     ///< `getkey6`
    Tax,                        ///< `getkey7`, which the controls only read
    InvoiceKind,                ///< `getkey11`: "三聯" adds the tax
    LineCount,                  ///< `stextbox8`
    CurrentQuantity,            ///< `stextbox10`: the quantity just ordered
    Customer,                   ///< `fgetkey2`: the order's customer
    CurrentName = ChoiceName,   ///< `stextbox1`: the name of the item just ordered
};

/// The screen variables that the screen hands its controls: the font and colour defaults and the memos of the item
/// being ordered.
struct ChoiceState {
    QString lcFont_Default_name;
    int lnFont_Default_size = 9;
    QString lcFont_Default_String;
    QString lcFont_Default_mark;
    int lnTmbtn_default_color = 0, lnTkbtn_default_color = 0, lnTgbtn_default_color = 0, lnTsmbtn_default_color = 0;
    QString lcSmemo; ///< the chosen size
    QString lcOmemo; ///< the chosen tastes: a comma and a selection key each
    QString lcPmemo; ///< the chosen set-meal items: a comma, a selection key and a quantity in 5 each
    QString lcGnow_omemo;

    // The choice results, which the item's touch starts and reads back.
    QString lcSmemon;    ///< the chosen size's name
    Decimal lnSizeprice; ///< its list price
    QString lcOmemon;    ///< the chosen tastes' names, each with "(+surcharge)" when it has one
    Decimal lnOaddprice;
    QString lcPmemon; ///< the chosen set-meal items' names, likewise
    Decimal lnPaddprice;
};

/// The order-line grid `xbrowse1` as the controls leave it.
struct OrderGrid {
    int refreshes = 0;
    int focusedColumn = 0; ///< 1 or 2: the box of that column has the focus
    int pActiverow = 0, pActivecol = 0;
    std::pair<int, int> activeCell; ///< the cell last activated, row and column
};

class RestaurantHost {
public:
    virtual ~RestaurantHost() = default;

    virtual HostProperties& properties() = 0;
    virtual ChoiceState& choices() = 0;
    virtual ButtonGrid& grid(Grid which) = 0;
    /// Refresh of the host form set.
    virtual void refresh() = 0;
    /// Refresh of the containers `menuctn`, `kindctn` and `goodctn`.
    virtual void refreshOrderingGrids() = 0;
    virtual void setBox(Box box, const Value& value) = 0;
    virtual Value box(Box box) const = 0;
    /// `outp_v`, with its one row, and `opitem_v`.
    virtual Row& orderHeader() = 0;
    virtual Rows& orderLines() = 0;
    /// The index of the current order line, or none.
    virtual std::optional<int> currentLine() const = 0;
    virtual void setCurrentLine(std::optional<int> index) = 0;
    virtual OrderGrid& orderGrid() = 0;
    /// The host's quantity form (`tqtyadd`, or `mtqtyadd` in mobile ordering) at that place, starting from
    /// `start`: the quantity entered.
    virtual int askQuantity(const QString& form, int top, int left, int start) = 0;
    /// `_xconnectionid`: the SQL database of the twins; its statements may fail.
    virtual const Reader& sqlConnection() = 0;
};

} // namespace kesta::restaurant
