/*
 * Builds what the customer sees after a touch and reads the scale. For the pole and digit
 * displays, a line and the slip's totals become fixed-width texts, which are cut into Big5 pieces
 * and written to a serial port; an Error on that path is dropped. The second screen is fed through
 * two DBF files: its functions keep nothing between calls, but read the file into rows, change
 * them and write the whole file back. Slip lines are matched to rows of the lines file by pkno.
 */
#include "controls/tiles/customer_displays.h"

#include "framework/library/formats.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"
#include "platform/devices/serial_port.h"
#include "platform/files/dbf.h"

#include <QDir>
#include <QFileInfo>

namespace kesta::tiles {

namespace {

constexpr int goodsNameWidth = 40;
constexpr char clearCode = 0x0C;

/// Fixed text (room, decimals): right-aligned, giving up decimals to fit.
QString fixed(Decimal number, int room, int decimals)
{
    return padLeft(figure(number, room, decimals), room);
}

QString blanks(int count)
{
    // A negative count gives no blanks, so callers may subtract widths without checking that the
    // text fits.
    return QString(std::max(count, 0), u' ');
}

/// `size` bytes of the line from the byte `offset`. A character split by either cut leaves a blank for each byte of
/// it that falls inside.
QByteArray piece(const QString& line, int offset, int size)
{
    QString text;
    // Here `at` counts Big5 bytes while `i` counts UTF-16 units; the two drift apart at the first
    // double-byte character.
    int at = 0;
    for (int i = 0; i < line.size(); ++i) {
        // A surrogate pair is one character and must be measured and copied whole.
        const int length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QString character = line.mid(i, length);
        i += length - 1;
        const int width = big5Width(character);
        // The overlap of the character's bytes with the cut decides what is kept. In "A中B" the
        // middle character holds bytes 1 and 2, so a cut of two bytes from 0 gives "A" and a
        // blank, and one from 2 gives a blank and "B".
        const int from = std::max(at, offset), to = std::min(at + width, offset + size);
        if (from < to)
            text += (to - from == width) ? character : blanks(to - from);
        at += width;
        if (at >= offset + size)
            break;
    }
    // Padding brings a short text up to size, so an empty line yields a piece of blanks.
    return toBig5(padRight(text, size));
}

// The quantity and line amount are already padded to 5 and 7 places. The two totals are not,
// because polePieces fills the gap before them according to the width of the display.
struct Texts {
    QString name, qty5, amt7, tot14, tot7;
};

Texts textsOf(const DisplayLine& line, SlipTotals totals, const Decimals& decimals)
{
    const Decimal lineAmount = (line.quantity * line.price).rounded(decimals.amount);
    const Decimal total = totals.amount + totals.tax;
    return {padRight(line.goodsName, goodsNameWidth), fixed(line.quantity, 5, decimals.quantity),
            fixed(lineAmount, 7, decimals.amount), figure(total, 14, decimals.amount),
            figure(total, 7, decimals.amount)};
}

void writeAll(SerialPort& port, const QList<QByteArray>& writes)
{
    for (const QByteArray& bytes : writes)
        port.write(bytes);
}

} // namespace

DisplayLine DisplayLine::of(const Rows& lines, std::optional<int> index, const std::function<QString(QString)>& nameOf)
{
    // No index, or one outside the lines, gives an empty line with key 0, and nameOf is not
    // called.
    if (!index || *index < 0 || *index >= lines.size())
        return {};
    const Row& line = lines[*index];
    return {nameOf(line[opitem_v.goodno]), line[opitem_v.tradeqty], line[opitem_v.saleprice],
            line[opitem_v.pkno].toInt(), line[opitem_v.okind]};
}

std::optional<PoleSetup> PoleSetup::of(char mode, char layout, int width, bool digitShowsUnitPrice)
{
    PoleSetup setup;
    setup.width = width;
    setup.digitShowsUnitPrice = digitShowsUnitPrice;
    switch (mode) {
    case '0':
        setup.mode = PoleMode::Name;
        break;
    case '1':
        setup.mode = PoleMode::Price;
        break;
    case '2':
        setup.mode = PoleMode::Digits;
        break;
    default:
        return std::nullopt;
    }
    // The layout has to be a known character even in the digits mode, which makes no use of it.
    switch (layout) {
    case '0':
        setup.layout = PoleLayout::SingleWidth;
        break;
    case '1':
        setup.layout = PoleLayout::DoubleWidth;
        break;
    case '2':
        setup.layout = PoleLayout::WideName;
        break;
    default:
        return std::nullopt;
    }
    return setup;
}

std::optional<PoleSetup> PoleSetup::classic(char selector, std::optional<bool> digitShowsUnitPrice)
{
    const PoleSetup names{PoleMode::Name, PoleLayout::DoubleWidth, 30};
    const PoleSetup prices{PoleMode::Price, PoleLayout::SingleWidth, 20};
    // What counts is whether a value was given, not whether it is true: a given false still opens
    // the three-way choice below.
    if (!digitShowsUnitPrice)
        return selector == '0' ? names : prices;
    switch (selector) {
    case '0':
        return names;
    case '1':
        return prices;
    case '2':
        return PoleSetup{PoleMode::Digits, PoleLayout::SingleWidth, 30, *digitShowsUnitPrice};
    default:
        return std::nullopt;
    }
}

QList<QByteArray> polePieces(const PoleSetup& setup, const DisplayLine& line, SlipTotals totals,
                             const Decimals& decimals)
{
    const int w = setup.width;
    const Texts t = textsOf(line, totals, decimals);
    const auto trimmed = [](const QString& text) { return trimBlanks(text); };

    if (setup.mode == PoleMode::Name) {
        // In double width a line holds w / 2 characters of two bytes each. At w 30 that is 15:
        // three for the caption, three for a total of 120, and nine blanks between them.
        const QString subtotal = "小計：" + fullWidth(blanks(w / 2 - 3 - t.tot7.size()) + t.tot7);
        if (setup.layout == PoleLayout::SingleWidth) {
            // The 14 places kept from the name are the X, five for the quantity, a blank and seven
            // for the amount; at w 30 the name has 16.
            const QString first = trimmed(padRight(t.name, std::max(w - 14, 0)) + "X" + t.qty5 + " " + t.amt7);
            // The caption takes five bytes here, as its colon is a single-byte one, unlike that of
            // the double-width subtotal.
            const QString second = trimmed("小計:" + blanks(w - 5 - t.tot14.size()) + t.tot14);
            return {piece(first, 0, w), piece(second, 0, w)};
        }
        // X, quantity and amount are 13 characters, so at w 30 two blanks fill the line of 15. On
        // a display narrower than 26 bytes no blanks are left.
        const QString numbers = fullWidth("X" + t.qty5 + blanks(w / 2 - 13) + t.amt7);
        // The name is padded to exactly one line, or two for WideName, so that the numbers start
        // at the byte where the next piece is cut. Changing one without the other would shift the
        // numbers.
        const int nameBytes = setup.layout == PoleLayout::DoubleWidth ? w : 2 * w;
        const QString first = trimmed(padRight(fullWidth(t.name), nameBytes) + numbers);
        if (setup.layout == PoleLayout::DoubleWidth)
            return {piece(first, 0, w), piece(first, w, w), piece(trimmed(subtotal), 0, w)};
        return {piece(first, 0, 2 * w), piece(first, 2 * w, w), piece(trimmed(subtotal), 0, w)};
    }

    const QString amount = trimmed(t.amt7);
    // At w 20 an amount of 120 leaves 11 blanks after the six characters of the label, which puts
    // the figure at the right edge.
    const QString price = "PRICE:" + blanks(w - 6 - amount.size()) + amount;
    if (setup.layout == PoleLayout::DoubleWidth) {
        // The total has half the width of the price line: at w 30 it is 15 bytes, so a total of
        // 120 follows six blanks.
        const QString total = "TOTAL:" + blanks(w / 2 - 6 - t.tot14.size()) + t.tot14;
        return {piece(price, 0, w), piece(total, 0, w / 2)};
    }
    const QString total = "TOTAL:" + blanks(w - 6 - t.tot14.size()) + t.tot14;
    if (setup.layout == PoleLayout::SingleWidth)
        return {piece(price, 0, w), piece(total, 0, w)};
    // WideName spreads the price over a piece of two lines, then sends a blank line before the
    // total.
    return {piece(trimmed(price + blanks(w)), 0, 2 * w), piece({}, 0, w), piece(total, 0, w)};
}

QList<QByteArray> digitWrites(bool unitPrice, const DisplayLine& line, SlipTotals totals, const Decimals& decimals)
{
    // Without the unit price the digits are the slip's total with its tax, not the amount of the
    // line.
    const QString digits = unitPrice ? figure(line.price, 14, decimals.price) : textsOf(line, totals, decimals).tot14;
    // The digits end with a carriage return. The second write tells which figure they are: '1'
    // goes with the unit price, '2' with the total.
    return {QByteArray("\x1B\x51\x41") + digits.toLatin1() + '\x0D', QByteArray("\x1B\x73") + (unitPrice ? '1' : '2')};
}

void showToCustomer(const Site& site, TileHost& host, const PoleSetup& setup, const DisplayLine& line,
                    SlipTotals totals)
{
    showToCustomer(site, host.poleDisplayPort(), host.digitDisplay(), setup, line, totals);
}

void showToCustomer(const Site& site, int polePort, SerialPort* digitDisplay, const PoleSetup& setup,
                    const DisplayLine& line, SlipTotals totals)
{
    try {
        // The digits mode returns before the pole display's port is opened; without a digit
        // display nothing is written at all.
        if (setup.mode == PoleMode::Digits) {
            if (digitDisplay)
                writeAll(*digitDisplay, digitWrites(setup.digitShowsUnitPrice, line, totals, site.decimals()));
            return;
        }
        // The port is open only while one line is written, so that nothing else may hold it.
        const auto port = site.desktop().openSerialPort(polePort, usualBaudRate);
        writeAll(*port, QList<QByteArray>{QByteArray(1, clearCode)} + polePieces(setup, line, totals, site.decimals()));
    } catch (const Error&) {
        // A display that fails leaves the sale as it is.
    }
}

namespace secondScreen {

namespace {

const TextColumn scr_line1{"scr_line1", 60}, scr_line2{"scr_line2", 60}, scr_line3{"scr_line3", 60};
const NumberColumn itemcount{"itemcount", 13, 3}, tamount{"tamount", 14, 4}, cashpay{"cashpay", 14, 4},
    retcash{"retcash", 14, 4};
const NumberColumn pkno{"pkno", 10};
const TextColumn goodname2{"goodname2", 40}, okind{"okind", 2};
const NumberColumn tradeqty{"tradeqty", 13, 3}, saleprice{"saleprice", 14, 4};
const TextColumn rem{"rem", 40};
const NumberColumn prtmark{"prtmark", 1}, delmark{"delmark", 1};
const NumberColumn tunitqty{"tunitqty", 10, 2};
// The columns of the lines file as the tiles keep it. The restaurant's listColumns adds gnote2 and
// bpkno to the same file.
const Columns lineColumns{pkno, goodname2, okind, tradeqty, saleprice, rem, prtmark, delmark, tunitqty};
const TextColumn gnote2{"gnote2", 40};
const NumberColumn bpkno{"bpkno", 10};
const Columns listColumns{pkno, goodname2, okind, tradeqty, saleprice, rem, prtmark, delmark, tunitqty, gnote2, bpkno};
const TextColumn ctmno{"ctmno", 10}, vipno{"vipno", 20}, mobtel{"mobtel", 20}, ctmname{"ctmname", 50},
    attention{"attention", 30}, photopath{"photopath", 50};
const DateColumn enddate{"enddate"};
const NumberColumn prepay{"prepay", 14, 4};

/// The rows of the file as they stand, in this shape; none when there is no file, or when it is damaged: like the
/// other displays, the second screen leaves the sale as it is, and its file is written anew.
Rows read(const QString& path, const Columns& columns)
{
    // The rows take the shape asked for, and callers write them back in that shape, so a column of
    // the file that is not in `columns` does not survive the next write.
    Rows rows(columns);
    if (!QFileInfo::exists(path))
        return rows;
    try {
        const DbfReader table(path);
        // Columns are matched by name, not position. One that the file lacks has a negative place
        // and is skipped below, which leaves its value unset in the row.
        std::vector<int> places;
        for (const ColumnRef column : columns)
            places.push_back(table.indexOf(column->name()));
        table.forEach([&](const QList<Value>& record) {
            Row& row = rows.add();
            for (size_t index = 0; index < columns.size(); ++index) {
                if (places[index] >= 0)
                    row.set(*columns[index], columns[index]->typed(record[places[index]]));
            }
        });
    } catch (const Error&) {
        // A fresh set is returned because `rows` may already hold records read before the damage
        // was met.
        return Rows(columns);
    }
    return rows;
}

// Sets just the four columns that every kind of row shares. The key is left to the callers, which
// have either found the row by it or set it on a new one.
void fill(Row& row, const DisplayLine& line)
{
    row[goodname2] = trimBlanks(line.goodsName);
    row[okind] = line.kind;
    row[tradeqty] = line.quantity;
    row[saleprice] = line.price;
}

} // namespace

void showSummary(const QString& folder, const DisplayLine& line, const Value& itemCount, SlipTotals totals,
                 const Decimals& decimals, const std::optional<SummaryCustomer>& customer)
{
    const QString path = QDir(folder).filePath(summaryFile);
    Columns columns{scr_line1, scr_line2, scr_line3, itemcount, tamount, cashpay, retcash};
    // The customer's columns exist only when a customer is given, so a summary written without one
    // has none of them.
    if (customer)
        columns.insert(columns.end(), {ctmno, vipno, mobtel, enddate, ctmname, attention, prepay, photopath});
    Rows rows = read(path, columns);
    // A missing, empty or damaged file gives no rows, and the loop below needs at least one to
    // fill.
    if (rows.empty())
        rows.add();
    const Decimal amount = (line.quantity * line.price).rounded(decimals.amount);
    for (Row& row : rows) {
        row[scr_line1] = trimBlanks(line.goodsName);
        // With no decimals, 2 at 50 reads "2 X 50=100". The rooms of 13, 14 and 14 with the signs
        // between come to 45 characters, within the column's 60.
        row[scr_line2] = figure(line.quantity, 13, decimals.quantity) + " X " + figure(line.price, 14, decimals.price) +
                         "=" + figure(amount, 14, decimals.amount);
        row[scr_line3] = QString();
        row[itemcount] = itemCount.toNumber();
        row[tamount] = (totals.amount + totals.tax).rounded(decimals.amount);
        // The rows still hold what the file had, so the payment and change of an earlier sale are
        // set back to 0.
        row[cashpay] = Decimal();
        row[retcash] = Decimal();
        if (customer) {
            row[ctmno] = customer->ctmno;
            row[vipno] = customer->vipno;
            row[mobtel] = customer->mobtel;
            row[enddate] = customer->enddate;
            row[ctmname] = customer->ctmname;
            row[attention] = customer->attention;
            row[prepay] = customer->prepay.rounded(decimals.amount);
            row[photopath] = customer->photopath;
        }
    }
    writeDbf(path, rows);
}

void addLine(const QString& folder, const DisplayLine& line)
{
    const QString path = QDir(folder).filePath(linesFile);
    Rows rows = read(path, lineColumns);
    // No search for the key is made first, so a second call for the same line would append a
    // second row; updateLine serves lines already there.
    Row& row = rows.add();
    row[pkno] = Decimal(line.key);
    fill(row, line);
    writeDbf(path, rows);
}

void updateLine(const QString& folder, const DisplayLine& line)
{
    const QString path = QDir(folder).filePath(linesFile);
    Rows rows = read(path, lineColumns);
    // When the key is not found the file is left untouched.
    if (Row* row = rows.find(pkno == Decimal(line.key))) {
        fill(*row, line);
        writeDbf(path, rows);
    }
}

void resync(const QString& folder, const Rows& lines, const std::function<QString(QString)>& nameOf, bool timed)
{
    const QString path = QDir(folder).filePath(linesFile);
    Rows rows = read(path, lineColumns);
    QSet<int> keys;
    for (const Row& line : lines) {
        const int key = line[opitem_v.pkno].toInt();
        keys.insert(key);
        Row* row = rows.find(pkno == Decimal(key));
        if (!row) {
            row = &rows.add();
            (*row)[pkno] = Decimal(key);
        }
        fill(*row, {nameOf(line[opitem_v.goodno]), line[opitem_v.tradeqty], line[opitem_v.saleprice], key,
                    line[opitem_v.okind]});
        (*row)[rem] = line[opitem_v.rem];
        // This must come after fill, which has just written the kind that the timed rows leave
        // blank.
        if (timed) {
            (*row)[okind] = QString();
            (*row)[tunitqty] = line[opitem_v.tunitqty];
        } else {
            (*row)[prtmark] = line[opitem_v.prtmark];
        }
    }
    // Rows of lost lines stay in the file, and a row whose line is back on the slip has its mark
    // cleared to 0.
    for (Row& row : rows)
        row[delmark] = Decimal(keys.contains(row[pkno].toInt()) ? 0 : 1);
    writeDbf(path, rows);
}

void addListRow(const QString& folder, const ListRow& given)
{
    const QString path = QDir(folder).filePath(linesFile);
    // The longer shape is needed here and in updateListRow: with lineColumns the notes and batches
    // of the rows already in the file would be lost.
    Rows rows = read(path, listColumns);
    Row& row = rows.add();
    row[pkno] = Decimal(given.line.key);
    row[bpkno] = Decimal(given.batch);
    fill(row, given.line);
    row[rem] = given.rem;
    row[gnote2] = given.gnote2;
    row[prtmark] = Decimal(given.prtmark);
    writeDbf(path, rows);
}

void updateListRow(const QString& folder, const ListRow& given)
{
    const QString path = QDir(folder).filePath(linesFile);
    Rows rows = read(path, listColumns);
    if (Row* row = rows.find(pkno == Decimal(given.line.key))) {
        // The row's bpkno is not written, so it keeps the batch that addListRow gave it.
        fill(*row, given.line);
        (*row)[rem] = given.rem;
        (*row)[gnote2] = given.gnote2;
        (*row)[prtmark] = Decimal(given.prtmark);
        writeDbf(path, rows);
    }
}

void removeLine(const QString& folder, int key)
{
    const QString path = QDir(folder).filePath(linesFile);
    Rows rows = read(path, lineColumns);
    // The count tells whether removeIf found anything; the file is rewritten only if it did. All
    // rows with the key go, not just the first.
    const int before = rows.size();
    rows.removeIf(pkno == Decimal(key));
    if (rows.size() != before)
        writeDbf(path, rows);
}

} // namespace secondScreen

Weighing readScale(TileHost& host, const ScaleSetup& setup)
{
    Weighing weighing;
    // Another attempt is made only after a weight of 0; the first other reading ends the loop.
    for (int attempt = 0; attempt < std::max(setup.attempts, 1); ++attempt) {
        const ScaleReply reply = host.readWeight(setup.port);
        Decimal weight;
        // The type of the reply itself decides how it is read: a number is the weight, a text has
        // to be taken apart.
        if (const auto* number = std::get_if<Decimal>(&reply)) {
            weight = *number;
        } else {
            const QString text = std::get<QString>(reply);
            // The weight stands before the first comma and the parts of the display text after it.
            // "0.75,1.4.5" gives a weight of 0.75 and the text "1斤4兩5".
            weight = Decimal::parseLeading(text.section(u',', 0, 0).trimmed());
            const QStringList parts = text.section(u',', 1).split(u'.');
            const QString a = parts.value(0), b = parts.value(1), c = parts.value(2);
            // A first part of "0" is dropped with its unit, so "0.4.5" reads "4兩5". Parts missing
            // from the reply are empty strings.
            weighing.text = (a.trimmed() == "0" ? QString() : a + "斤") + b + "兩" + c;
            weighing.textRead = true;
        }
        // The test is on the weight before the tare is taken off, so 0.2 with a tare of 0.3
        // returns at once with a net of 0 and is not read again.
        if (!weight.isZero()) {
            // A reading at or below the tare weighs nothing.
            weighing.net = std::max(weight - setup.tare, Decimal());
            return weighing;
        }
    }
    // Every attempt read 0, so net is still 0, while text and textRead keep what the last text
    // reply set.
    return weighing;
}

} // namespace kesta::tiles
