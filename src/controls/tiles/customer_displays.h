#pragma once

// What the customer sees after a touch: the pole display, the digit display and the second screen, and the scale
// that weighs what is sold by weight. The whole family of tiles shares them, and so will the restaurant's buttons.

#include "controls/tiles/tile_host.h"
#include "framework/library/site.h"

#include <QList>

namespace kesta::tiles {

/// The current slip line as a display shows it.
struct DisplayLine {
    QString goodsName; ///< as stored; a display fills it to the width of the goods name
    Decimal quantity, price;
    int key = 0;
    QString kind;

    /// The line at that index, with the name that `nameOf` gives its goods; an empty line for none.
    static DisplayLine of(const Rows& lines, std::optional<int> index, const std::function<QString(QString)>& nameOf);
};

enum class PoleMode { Name, Price, Digits };
enum class PoleLayout { SingleWidth, DoubleWidth, WideName };

struct PoleSetup {
    PoleMode mode = PoleMode::Name;
    PoleLayout layout = PoleLayout::SingleWidth;
    int width = 30; ///< bytes
    bool digitShowsUnitPrice = false;

    /// From the settings' characters: mode '0' name, '1' price, '2' digits; layout '0', '1', '2'.
    static std::optional<PoleSetup> of(char mode, char layout, int width, bool digitShowsUnitPrice);
    /// One of three fixed set-ups: '0' names, double width, 30 bytes; '1' prices, single width, 20 bytes; '2' the
    /// digit display, where the tile has one. Without, every value but '0' gives prices; with, any other gives none.
    static std::optional<PoleSetup> classic(char selector, std::optional<bool> digitShowsUnitPrice);
};

/// The slip's amount, the sum of its line amounts, and its tax.
struct SlipTotals {
    Decimal amount, tax;
};

/// The pieces written after the clear code, in Big5, each exactly its size.
QList<QByteArray> polePieces(const PoleSetup& setup, const DisplayLine& line, SlipTotals totals,
                             const Decimals& decimals);
/// The two writes to the digit display.
QList<QByteArray> digitWrites(bool unitPrice, const DisplayLine& line, SlipTotals totals, const Decimals& decimals);

/// Shows the line on the pole display at the host's port, or on the digit display for that mode. A port that
/// cannot be opened or written shows nothing and stops nothing.
void showToCustomer(const Site& site, TileHost& host, const PoleSetup& setup, const DisplayLine& line,
                    SlipTotals totals);
/// The same for a host that names the pole display's port and hands the digit display's, if it has one.
void showToCustomer(const Site& site, int polePort, SerialPort* digitDisplay, const PoleSetup& setup,
                    const DisplayLine& line, SlipTotals totals);

/// The tables of the second screen, `scr2_data` and `scr2_datai`, as files in the host's folder.
namespace secondScreen {
inline const QString summaryFile = "Scr2_data.DBF", linesFile = "Scr2_datai.DBF";

/// The customer whom the timed tile's second screen shows.
struct SummaryCustomer {
    QString ctmno, vipno, mobtel, ctmname, attention, photopath;
    Date enddate;
    Decimal prepay;
};

/// Every row of the summary shows the line and the totals; `itemCount` is what the tile counts.
void showSummary(const QString& folder, const DisplayLine& line, const Value& itemCount, SlipTotals totals,
                 const Decimals& decimals, const std::optional<SummaryCustomer>& customer = {});
/// Appends a row for the line.
void addLine(const QString& folder, const DisplayLine& line);
/// Rewrites the line's row; a line without one gets none.
void updateLine(const QString& folder, const DisplayLine& line);
/// Brings the rows of all the slip's lines up to date, appending those missing, with their remarks and print marks;
/// the rows of lines that the slip no longer has are marked deleted.
/// The timed tiles write `tunitqty` in place of the kind and the print mark.
void resync(const QString& folder, const Rows& lines, const std::function<QString(QString)>& nameOf,
            bool timed = false);
/// Removes the row of the line of that key.
void removeLine(const QString& folder, int key);

/// A row of the list as the restaurant's buttons keep it: with the line's remark, note, print mark and touch batch.
struct ListRow {
    DisplayLine line;
    QString rem, gnote2;
    int prtmark = 0;
    int batch = 0; ///< `bpkno`
};
/// Appends the row.
void addListRow(const QString& folder, const ListRow& row);
/// Rewrites the row of the line's key, all but its batch; a line without one gets none.
void updateListRow(const QString& folder, const ListRow& row);
} // namespace secondScreen

struct ScaleSetup {
    int port = 0;
    int attempts = 1; ///< 0 counts as 1
    bool textReply = false;
    Decimal tare;
};

struct Weighing {
    Decimal net;  ///< 0 for a failed read
    QString text; ///< "1斤4兩5" from a text reply, else empty
    bool textRead = false;
};

/// Reads until a reading is not 0. A net weight at or below 0 is a failed read.
Weighing readScale(TileHost& host, const ScaleSetup& setup);

} // namespace kesta::tiles
