/*
 * Builds the queries for open and for entered to-do items, stores edits and maps urgencies to
 * colours. Both lists take their tests on handler and subject from narrowedBy, so a change there
 * alters both alike.
 */
#include "crm/rules/todo_items.h"

namespace kesta {

namespace {

Condition narrowedBy(const QString& handler, const QString& subjectPart)
{
    // Starts without a test and joins one for each text given, so two blank texts leave the list
    // unnarrowed.
    Condition condition;
    // Cut to the column's width, as a longer text could not equal a stored code.
    if (!handler.trimmed().isEmpty())
        condition = condition && wkmsg.salesno == Value(handler.trimmed().left(wkmsg.salesno.width()));
    if (!subjectPart.trimmed().isEmpty())
        condition = condition && contains(wkmsg.wksub, subjectPart.trimmed());
    return condition;
}

} // namespace

Query openTodoItems(const OpenTodoFilter& filter, Date today)
{
    Query items = wkmsg_tv.query().where(narrowedBy(filter.handler, filter.subjectPart));
    if (!filter.kindPart.trimmed().isEmpty())
        items = items.where(contains(wkmsg.kindno, filter.kindPart.trimmed()));
    // With 3 on the 10th, the items of the 7th are found, not those since then; 0 or less applies
    // no test.
    if (filter.daysAgo > 0)
        items = items.where(wkmsg.tradedate == today.addDays(-filter.daysAgo));
    return items;
}

Verdict storeTodoEdit(Transaction& tx, Row& item)
{
    // Must come before the save, as it is what tells that the row is gone. A change by somebody
    // else is no ground for refusal.
    if (!tx.reread(item))
        return Refusal{"S 本筆資料已被其他使用者刪除,無法存檔"};
    tx.save(item, OnConflict::Overwrite);
    return {};
}

int urgencyColour(int urgency)
{
    // Keeps the result within 0 to 9, the positions of the ten default colours: 12 gives 0, and 9
    // gives the last, "255,0,0".
    return urgency >= 1 && urgency <= 9 ? urgency : 0;
}

const QStringList& defaultUrgencyColours()
{
    static const QStringList colours{"255,255,255", "255,255,255", "255,255,255", "255,255,255", "255,148,40",
                                     "255,184,113", "104,255,180", "255,255,151", "255,155,205", "255,0,0"};
    return colours;
}

Rows todoItemsOf(const Reader& db, const TodoPeriod& period)
{
    return db.rows(from(wkmsg)
                       .lookUp({sales.salesname}, sales.salesno == wkmsg.salesno)
                       .where(between(wkmsg.tradedate, period.from, period.to))
                       .where(narrowedBy(period.handler, period.subjectPart))
                       .orderBy({wkmsg.tradedate, wkmsg.tradeno}));
}

} // namespace kesta
