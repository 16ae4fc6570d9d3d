#include "members/rules/code_change.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

/// Every column that names a member, outside the member's own two rows. The catalogue is asked, so that a table added
/// later cannot be forgotten; the columns under other names are listed here.
Columns referencesToMembers()
{
    Columns columns{ctm.parentno, ctm.ctmno2, ctmgpitem.ctmno2};
    for (const Container* container : containers()) {
        for (const Table* table : container->tables) {
            // The lines of earlier changes are the record of what the codes once were.
            if (const Column* code = table->column(u"ctmno");
                code && table != &ctm && table != &ctm2 && table != &chgitemc)
                columns.push_back(*code);
        }
    }
    return columns;
}

/// An old code that no member has may go to one that is in use: that reunites a member with the documents which a
/// change of the record alone left behind.
Verdict checkLine(const Reader& db, const QString& oldCode, const QString& newCode)
{
    if (isBlank(newCode))
        return Refusal{QString("S 會員代號 %1 的更新代號不可空白").arg(oldCode)};
    if (newCode != oldCode && db.find(ctm.ctmno, oldCode) && db.find(ctm.ctmno, newCode))
        return Refusal{QString("S 會員代號 %1 的更新代號 %2 已有其他會員使用").arg(oldCode, newCode)};
    return {};
}

void changeFirst(Transaction& tx, const TextColumn& code, const QString& oldCode, const QString& newCode)
{
    if (auto row = tx.find(code, oldCode)) {
        (*row)[code] = newCode;
        tx.save(*row);
    }
}

} // namespace

Details codeChangeDetails()
{
    return {{.view = chgitemc_v, .dropIf = isEmpty(chgitemc.ctmno)}};
}

Verdict applyCodeChange(Transaction& tx, Document& change, const Progress& progress)
{
    const Rows& lines = change[chgitemc];
    const Columns references =
        change.header[chgdatac.chgtype] == CodeChange::Everywhere ? referencesToMembers() : Columns();
    qint64 done = 0;
    for (const Row& line : lines) {
        const QString oldCode = line[chgitemc.ctmno];
        const QString newCode = line[chgitemc.nctmno];
        if (const Verdict verdict = checkLine(tx, oldCode, newCode); verdict.refused())
            return verdict;
        changeFirst(tx, ctm.ctmno, oldCode, newCode);
        changeFirst(tx, ctm2.ctmno, oldCode, newCode);
        for (const ColumnRef& column : references) {
            tx.update(*column->table(), {{column, newCode}}, *column == oldCode);
            progress(++done, lines.size() * qint64(references.size()));
        }
    }
    write(tx, change);
    return {};
}

} // namespace kesta
