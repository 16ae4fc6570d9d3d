#pragma once

// Controls that few screens, or none so far, have a use for.

#include "framework/controls/field.h"
#include "platform/devices/desktop.h"

namespace kesta {

// Boxes in a row, captioned "說明" unless they have captions of their own.
Element dbgetkey(const Column& first, const Column& second);
Element dbfgetkey(const Column& first, const Reference& firstCodes, const Column& second, const Reference& secondCodes);
Element db3getkey(const Column& first, const Column& second, const Column& third);
/// Dates under one label, each with its calendar.
Element dbwgetkey(const QString& caption, const Columns& dates);

/// The range with a "..." button after each box, which opens that search dialog and takes its answer.
Element withSearchButtons(const RangeField& range, const QString& searchId);

/// A number box whose arrow keys and buttons step it within the bounds.
Element spin(const Field& box, int lowest, int highest);
/// A slider that writes into the box "目前刻度".
Element getslider(const NumberColumn& column, int lowest, int highest);
/// An open list with the edit menu, storing the chosen text.
Element lbox(const TextColumn& column, const QStringList& entries);
/// A picture file with buttons to choose it and to open it in the desktop's own program.
Element getphoto(const TextColumn& path);
/// The button "傳郵件", which hands a draft to the user's mail program.
Element msmail(std::function<MailDraft(Screen&)> draft);
/// The older choice of output: printer, screen or file, stored as 1 to 3.
Element pchoice_p(const NumberColumn& device, Hook confirmed = {});

/// What a tile of the rental board shows.
struct RentalTile {
    QString goodsCode, goodsName;
    QString memberCode, memberName;
    QString slipNumber;
    Date dueDate;
    bool isFree = true;
    QColor colour = Qt::white;
    /// The caption of the date.
    QString dueCaption = "有效止日:";
    /// Holds a place on a page of the board: transparent, showing the item's code and name at most.
    bool placeholder = false;
};

/// A click lends a free item through `borrowadd` and takes a lent one back through `retboradd`; each gets the item in
/// `key` and the member in `member`, and the latter the slip's number in `more`. A dialog that hands nothing back
/// leaves the tile as it was, unless the item has been lent or taken back elsewhere meanwhile: then it shows the item
/// as it is.
Element gobj(std::shared_ptr<RentalTile> tile);

/// A touch tile: the code it stands for and the text it shows.
struct Tile {
    QString code;
    QString text;
};
/// Large tiles for a touch screen, `perRow` to a row and `rows` rows at a time, with "上頁" and "下頁" to page through
/// them (or "上筆" and "下筆" to move them a row) and "最前" and "最後" to show the first and the last rows.
/// Touching a tile hands its code to `touched`; a place without a tile does nothing.
struct TouchTiles {
    std::vector<Tile> tiles;
    std::function<void(Screen&, const QString&)> touched;
    int rows = 3;
    bool byRow = false;
    int perRow = 3;

    Built build(Screen& screen) const;
};

/// A box that nothing types in, showing the time of day by the site's clock as hh:mm:ss, renewed every second.
struct ClockBox {
    QString caption;

    Built build(Screen& screen) const;
};

} // namespace kesta
