#pragma once

// A host of the item tiles for tests and the gallery. It has a slip, boxes, the switches and devices of a
// point-of-sale screen, and answers its forms and its scale by script. It never ships.

#include "controls/tiles/tile_host.h"
#include "platform/devices/serial_port.h"

#include <deque>
#include <map>

namespace kesta {
class Database;
}

namespace kesta::tiles {

/// The tiles' tables in a site's data: the goods and customers of `kd` get the columns of the stock program's
/// layout, the other local tables and the SQL twins are made when missing.
void prepareTileTables(Database& db);
/// Drops the twin, so that every statement that reads it fails.
void breakTwin(Database& db, const Table& twin);

class TestTileHost : public TileHost {
public:
    /// A slip with no lines, dated `date`, over `sql` as the SQL connection, if any.
    TestTileHost(const Reader* sql, QString folder, Date date);

    // Switches and state, for the test to set and read.
    int port = 1;
    bool pictures = false, prices = false, overSql = false, noWeight = false;
    Row header, rentalHeader_;
    Rows lines, rentalLines_;
    std::optional<int> current;
    std::map<Box, Value> boxes;
    int gridRefreshes = 0, lineEdits = 0, takeOvers = 0;
    std::optional<Box> focused;
    std::optional<int> pictureVariable;
    QStringList pictures_shown;
    /// The scale's replies in turn; 0 once they run out.
    std::deque<ScaleReply> weights;
    std::vector<int> scalePorts;
    /// The answers of `getitemg` in turn; the offers made.
    std::deque<std::optional<Decimal>> addOnAnswers;
    std::vector<AddOnOffer> offers;
    /// What the digit display received.
    QByteArray digitBytes;
    bool hasDigitDisplay = true;
    std::pair<int, int> foreign{2, 2};
    int compoundForms = 0;
    /// The options to mark, with their descriptions, and the form's answer; the forms opened.
    std::map<int, QString> processMarks;
    std::optional<ProcessChoice> processAnswer;
    QStringList processForms;
    Decimal people;
    /// The unit to choose, and the codes offered each time.
    QString unit;
    std::vector<QStringList> unitsOffered;

    int poleDisplayPort() const override { return port; }
    bool showsPictures() const override { return pictures; }
    bool showsPrices() const override { return prices; }
    bool worksOverSql() const override { return overSql; }
    bool scaleOff() const override { return noWeight; }
    Row& slipHeader() override { return header; }
    Rows& slipLines() override { return lines; }
    std::optional<int> currentLine() const override { return current; }
    void setCurrentLine(std::optional<int> index) override { current = index; }
    Row& rentalHeader() override { return rentalHeader_; }
    Rows& rentalLines() override { return rentalLines_; }
    void focus(Box which) override { focused = which; }
    Value box(Box which) const override;
    void setBox(Box which, const Value& value) override { boxes[which] = value; }
    void refreshGrid() override { ++gridRefreshes; }
    void editCurrentLine() override { ++lineEdits; }
    void takeOverFlaggedLine() override { ++takeOvers; }
    std::optional<int> pictureSwitch() const override { return pictureVariable; }
    void showItemPicture(const QString& path) override { pictures_shown << path; }
    SerialPort* digitDisplay() override { return hasDigitDisplay ? &digitPort_ : nullptr; }
    ScaleReply readWeight(int port) override;
    std::optional<Decimal> offerAddOn(const AddOnOffer& offer) override;
    std::optional<ProcessChoice> chooseProcess(ProcessOptions& options) override;
    void addCompoundItem() override { ++compoundForms; }
    Decimal askNumberOfPeople() override { return people; }
    QString chooseUnit(const Rows& units) override;
    std::pair<int, int> foreignDecimals() const override { return foreign; }
    const Reader& sqlConnection() override;
    QString secondScreenFolder() const override { return folder_; }

private:
    class DigitPort : public SerialPort {
    public:
        explicit DigitPort(QByteArray& bytes) : bytes_(bytes) {}
        void write(const QByteArray& bytes) override { bytes_ += bytes; }

    private:
        QByteArray& bytes_;
    };

    const Reader* sql_;
    QString folder_;
    DigitPort digitPort_{digitBytes};
};

} // namespace kesta::tiles
