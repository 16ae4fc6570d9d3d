/*
 * Keeps the address table as a tree of counties, districts and roads, in which a node names its
 * parent's serial in `fatherno`. Edits of one parent's children are saved to the database
 * directly. A flat national table is first built into an exchange file, without the database, and
 * a separate import then replaces the whole stored tree with that file. Both database writers put
 * all their changes into one transaction and commit at the end.
 */
#include "members/rules/address_tree.h"

#include "platform/core/text.h"
#include "platform/files/dbf.h"
#include "schema/kd/codes.h"

#include <QFileInfo>

#include <map>

namespace kesta {

namespace {

/// Each level numbers its nodes in a block of its own: 100001, 200001, 300001 onwards.
enum class Level { County = 1, District, Road };
constexpr int blockSize = 100000;
constexpr int lastSerial = 999999;

// Districts, level 2, start at 200000; the first serial given out is 200001.
int blockOf(Level level)
{
    return int(level) * blockSize;
}

// The national address table.
const TextColumn countyName{"city"};
const TextColumn districtName{"area"};
const TextColumn roadName{"road"};
const TextColumn roadCode{"zipcode"};
const TextColumn districtCode{"zip3a"};
const TextColumn houseNumbers{"scoop"};

/// The exchange table's field beyond those of the tree.
const TextColumn countyOfNode{"city", 6};

Level levelUnder(const Reader& db, const QString& parent)
{
    if (parent.isEmpty())
        return Level::County;
    // A parent that has no parent itself is a county, so its children are districts; under any
    // deeper parent they are roads.
    return db.lookUp(addr.fatherno, addr.serno == parent).isEmpty() ? Level::District : Level::Road;
}

QString freeSerial(const Reader& db, Level level)
{
    const int start = blockOf(level);
    const Value highest =
        db.highest(addr.serno, between(addr.serno, QString::number(start), QString::number(start + blockSize - 1)));
    // Starts after the highest serial in the block: 200417 leads to 200418, and an empty block
    // begins at 200001. The search may run past the block's end, up to 999999, so each candidate
    // is looked up before use.
    for (int serial = std::max(start, highest.toString().toInt()) + 1; serial <= lastSerial; ++serial) {
        if (!db.find(addr.serno, QString::number(serial)))
            return QString::number(serial);
    }
    throw Error("地址序號已用完");
}

/// The places in the file of the character fields of those names; nothing unless it has them all.
std::optional<std::vector<int>> placesOf(const DbfReader& file, const Columns& wanted)
{
    std::vector<int> places;
    for (const ColumnRef& column : wanted) {
        places.push_back(file.indexOf(column->name()));
        // The sign is tested first, because a missing field has no valid index into `fields()`.
        if (places.back() < 0 || file.fields()[places.back()].type != 'C')
            return std::nullopt;
    }
    return places;
}

const Refusal wrongFile{"W所選擇的匯入檔格式不正確，請確認"};

/// The file's character fields of those names; it is refused unless it has them all.
Outcome<Rows> readTexts(const QString& path, const Columns& wanted)
{
    if (!QFileInfo(path).isFile())
        return Refusal{"W找不到檔案"};
    const DbfReader file(path);
    const auto places = placesOf(file, wanted);
    if (!places)
        return wrongFile;
    Rows rows(wanted);
    file.forEach([&](const QList<Value>& record) {
        Row& row = rows.add();
        for (size_t index = 0; index < wanted.size(); ++index)
            row.set(*wanted[index], record[(*places)[index]]);
    });
    return rows;
}

/// The rows of an exchange table in the making.
class TreeBuilder {
public:
    TreeBuilder() : nodes_(Columns(addr.columns())) { nodes_.addColumns({countyOfNode}); }

    // Counties, districts and roads must be added in that order, as each finds its parent's serial
    // in the map filled by the level above.
    void addCounty(const Row& entry)
    {
        const Row& node = add(Level::County, {}, entry, countyName);
        counties_.try_emplace(node[addr.name], node[addr.serno]);
    }

    bool addDistrict(const Row& entry)
    {
        const auto county = counties_.find(entry[countyName]);
        if (county == counties_.end())
            return false;
        const Row& node = add(Level::District, county->second, entry, districtName);
        districts_.try_emplace({node[countyOfNode], node[addr.name]}, node[addr.serno]);
        return true;
    }

    bool addRoad(const Row& entry)
    {
        // The county is part of the key, so districts of the same name in different counties stay
        // apart.
        const auto district = districts_.find({entry[countyName], entry[districtName]});
        if (district == districts_.end())
            return false;
        Row& node = add(Level::Road, district->second, entry, roadName);
        node.set(addr.scoop, addr.scoop.stored(trimBlanks(QString(entry[houseNumbers]).remove(u'\u3000'))));
        return true;
    }

    const Rows& nodes() const { return nodes_; }

private:
    Row& add(Level level, const QString& parent, const Row& entry, const TextColumn& name)
    {
        Row& node = nodes_.add();
        // A new level's count starts at 0, so the first county gets 100001.
        node[addr.serno] = QString::number(blockOf(level) + ++counts_[level]);
        node[addr.fatherno] = parent;
        node[addr.type] = level == Level::Road ? "1" : "0";
        node.set(addr.name, addr.name.stored(entry[name]));
        node.set(addr.areano, addr.areano.stored(entry[level == Level::Road ? roadCode : districtCode]));
        node.set(countyOfNode, countyOfNode.stored(entry[countyName]));
        return node;
    }

    Rows nodes_;
    std::map<Level, int> counts_;
    // Serials by the names as they are stored, so a name that had to be cut finds no parent.
    std::map<QString, QString> counties_;
    std::map<std::pair<QString, QString>, QString> districts_;
};

} // namespace

Query addressChildren(const QString& parent)
{
    return from(addr).where(addr.fatherno == parent).orderBy({addr.serno});
}

void saveAddressNodes(Database& db, const QString& parent, const Rows& nodes)
{
    Transaction tx(db);
    // Read before the loop, so all new nodes take the type of a sibling that was there before this
    // save.
    const auto lastSibling = tx.first(addressChildren(parent).reversed());
    for (const Row& edited : nodes) {
        // A node without a serial, or with one that is not found, is created under a new serial.
        auto node = edited[addr.serno].isEmpty() ? std::nullopt : tx.find(addr.serno, edited[addr.serno]);
        if (!node) {
            node = Row(addr);
            (*node)[addr.serno] = freeSerial(tx, levelUnder(tx, parent));
            (*node)[addr.fatherno] = parent;
            (*node)[addr.type] = lastSibling ? (*lastSibling)[addr.type] : QString();
        }
        // Only these three fields come from the edit; an existing node keeps its serial, parent
        // and type.
        for (const TextColumn* column : {&addr.name, &addr.areano, &addr.scoop})
            (*node)[*column] = edited[*column];
        tx.save(*node);
    }
    tx.commit();
}

Verdict buildAddressTree(const QString& nationalTable, const QString& exchangeTable)
{
    const auto entries =
        readTexts(nationalTable, {countyName, districtName, roadName, roadCode, districtCode, houseNumbers});
    if (entries.refused())
        return entries.refusal();

    TreeBuilder tree;
    Rows counties = entries->totalledBy({countyName}, {});
    counties.sort({roadCode});
    for (const Row& entry : counties)
        tree.addCounty(entry);
    const Rows districts = entries->totalledBy({countyName, districtName}, {});
    // `all_of` stops at the first entry without a parent, and `||` runs the districts first, which
    // the roads need.
    if (!std::ranges::all_of(districts, [&](const Row& entry) { return tree.addDistrict(entry); }) ||
        !std::ranges::all_of(*entries, [&](const Row& entry) { return tree.addRoad(entry); }))
        return Refusal{"D錯誤"};
    // Reached only with a complete tree, so a refusal writes no exchange table.
    writeDbf(exchangeTable, tree.nodes());
    return {};
}

Verdict importAddressTree(Database& db, const QString& exchangeTable, const Progress& progress)
{
    if (!QFileInfo(exchangeTable).isFile())
        return Refusal{"W找不到檔案"};
    // Each node is stored as it is read, so that a table of any size costs a node.
    const DbfReader file(exchangeTable);
    const Columns& wanted = addr.columns();
    // Checked before the transaction, so a file of the wrong form leaves the stored tree as it is.
    const auto places = placesOf(file, wanted);
    if (!places)
        return wrongFile;
    Transaction tx(db);
    // Removed in the same transaction as the inserts, so the old tree and the new one change over
    // at the commit.
    tx.remove(addr, {});
    int done = 0;
    file.forEach([&](const QList<Value>& record) {
        Row node(addr);
        for (size_t index = 0; index < wanted.size(); ++index)
            node.set(*wanted[index], record[(*places)[index]]);
        tx.insert(node);
        progress(++done, file.records());
    });
    tx.commit();
    return {};
}

} // namespace kesta
