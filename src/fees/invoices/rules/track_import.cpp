/*
 * Reads track letters from a DBF file and replaces the stored ones with them. loadTracks checks
 * the file's size and fields before it builds any row, importedYear checks the month of each row,
 * and importTracks then clears the old months and inserts the new ones in one transaction. Two
 * tables are kept in step: rphitem holds the tracks, rphead one row for each month.
 */
#include "fees/invoices/rules/track_import.h"

#include "fees/invoices/rules/purchase.h"
#include "platform/core/text.h"
#include "platform/files/dbf.h"
#include "schema/tax/invoice_tracks.h"

namespace kesta {

namespace {

// A column that is neither number nor text has to meet a date field.
bool suits(const DbfField& field, const Column& column)
{
    if (column.isNumber())
        return QByteArrayView("NFI").contains(field.type);
    return field.type == (column.isText() ? 'C' : 'D');
}

void removeMonths(Transaction& tx, const TextColumn& month, int year, const Rows& tracks)
{
    const Table& table = *month.table();
    for (const Row& stored : tx.rows(from(table).groupBy({month}))) {
        // With a first row of 11411 and another of 11501, all months of 114 go and 11501 too, but
        // 11502 stays. The stored month is trimmed for the comparison because loadTracks trims the
        // new ones.
        if (yearOfMonth(stored[month]) == year || tracks.find(rphitem.monthno == stored[month].trimmed()))
            tx.remove(table, month == stored[month]);
    }
}

} // namespace

Outcome<Rows> loadTracks(const QString& path)
{
    if (isBlank(path))
        return Refusal{"W載入發票字軌檔路徑沒有輸入"};
    if (!QFileInfo(path).isFile())
        return Refusal{"W找不到檔案"};
    const DbfReader file(path);
    // A year has tracks by the dozen, and the screen holds and shows every one.
    constexpr qsizetype mostTracks = 10'000;
    if (file.records() > mostTracks)
        return Refusal{
            QString("W發票字軌檔有 %1 筆，超過 %2 筆，請確認所選擇的檔案").arg(file.records()).arg(mostTracks)};
    std::vector<std::pair<const Column*, int>> places;
    for (const ColumnRef column : rphitem.columns()) {
        const int place = file.indexOf(column->name());
        // Each column of rphitem must be found by name with a fitting type; further fields in the
        // file are ignored.
        if (place < 0 || !suits(file.fields()[place], *column))
            return Refusal{"W所選擇的匯入檔不對，請查明"};
        places.emplace_back(column.get(), place);
    }
    // The file is walked a record at a time, so that only the tracks themselves are held.
    Rows tracks(rphitem);
    file.forEach([&](const QList<Value>& record) {
        Row& track = tracks.add();
        for (const auto& [column, place] : places)
            track.set(*column, record[place]);
        track[rphitem.monthno] = track[rphitem.monthno].trimmed();
    });
    return tracks;
}

Outcome<int> importedYear(const Rows& tracks)
{
    if (tracks.empty())
        return Refusal{"W沒有要匯入的資料"};
    for (int index = 0; index < tracks.size(); ++index) {
        // One bad month refuses the whole file. A text such as 12 fails too, since 12 / 100 leaves
        // year 0.
        if (yearOfMonth(tracks[index][rphitem.monthno]) <= 0)
            return Refusal{QString("W第 %1 筆的所屬年月空白或不正確,無法匯入").arg(index + 1)};
    }
    return yearOfMonth(tracks[0][rphitem.monthno]);
}

Verdict importTracks(Database& db, const Rows& tracks)
{
    const auto year = importedYear(tracks);
    if (year.refused())
        return year.refusal();
    Transaction tx(db);
    removeMonths(tx, rphitem.monthno, *year, tracks);
    removeMonths(tx, rphead.monthno, *year, tracks);
    for (const Row& track : tracks)
        tx.insert(track);
    for (const Rows& month : tracks.groupedBy({rphitem.monthno})) {
        // The month's first track supplies the values of its rphead row.
        Row period(rphead);
        period.copyFrom(month[0]);
        tx.insert(period);
    }
    tx.commit();
    return {};
}

} // namespace kesta
