/*
 * Stands in for the screen around the tiles in tests. A test sets the answers beforehand, in
 * boxes, queues and single values; each question takes its answer from there, and most are also
 * recorded so that the test can check what was asked.
 */
#include "tile_host/test_tile_host.h"

#include "platform/core/error.h"
#include "platform/db/structure.h"
#include "platform/db/typed_sql.h"

namespace kesta::tiles {

void prepareTileTables(Database& db)
{
    for (const Table* table : localTables().all())
        ensureTable(db, *table);
    for (const Table* table : twinTables().all())
        ensureTable(db, *table);
}

// Drops the twin's table, so that a later query on it fails.
void breakTwin(Database& db, const Table& twin)
{
    runSql(db, "DROP TABLE " + twin.name());
}

// sql may be null, for a screen without a connection; sqlConnection() then throws.
TestTileHost::TestTileHost(const Reader* sql, QString folder, Date date)
    : header(outp_v), rentalHeader_(rent_v), lines(opitem_v), rentalLines_(rentitem_v), sql_(sql),
      folder_(std::move(folder))
{
    header[outp_v.tradedate] = date;
    header[outp_v.taxrate] = Decimal(5);
}

Value TestTileHost::box(Box which) const
{
    const auto found = boxes.find(which);
    if (found != boxes.end())
        return found->second;
    // The key boxes hold texts, the others numbers.
    switch (which) {
    case Box::Key:
    case Box::InvoiceKind:
    case Box::CurrentName:
    case Box::Input:
    case Box::InputMode:
    case Box::ItemSize:
    case Box::Unit:
    case Box::Name:
    case Box::WeightUnit:
        return QString();
    default:
        return Decimal();
    }
}

const Reader& TestTileHost::sqlConnection()
{
    if (!sql_)
        throw Error("這個畫面沒有SQL連線");
    return *sql_;
}

ScaleReply TestTileHost::readWeight(int port)
{
    // The port is noted even when no weight is waiting; the reply is then zero. Each waiting
    // weight serves one call.
    scalePorts.push_back(port);
    if (weights.empty())
        return Decimal();
    ScaleReply reply = weights.front();
    weights.pop_front();
    return reply;
}

std::optional<ProcessChoice> TestTileHost::chooseProcess(ProcessOptions& options)
{
    processForms << options.form;
    const auto& option = localTables().prbitem;
    for (Row& row : options.options) {
        // Options are matched by pkno and marked in the caller's own rows, whatever processAnswer
        // then says.
        if (const auto mark = processMarks.find(row[option.pkno].toInt()); mark != processMarks.end()) {
            row[processForm::chomk] = Decimal(1);
            row[option.mkspec] = mark->second;
        }
    }
    return processAnswer;
}

QString TestTileHost::chooseUnit(const Rows& units)
{
    QStringList codes;
    // The first column of a unit row is taken as its code. The answer is not compared with the
    // codes offered.
    for (const Row& row : units)
        codes << row.value(0).toString();
    unitsOffered.push_back(codes);
    return unit;
}

std::optional<Decimal> TestTileHost::offerAddOn(const AddOnOffer& offer)
{
    offers.push_back(offer);
    if (addOnAnswers.empty())
        return std::nullopt;
    // Copied out first, because pop_front() destroys the element. Once the answers run out, each
    // further offer gets nullopt.
    const auto answer = addOnAnswers.front();
    addOnAnswers.pop_front();
    return answer;
}

} // namespace kesta::tiles
