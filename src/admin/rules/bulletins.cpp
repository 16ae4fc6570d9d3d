/*
 * Prepares the edited bulletin board for saving, lists the published bulletins and feeds the
 * scrolling line. `NoticeLine` keeps its place between calls: `tick` counts `ticks_` up to twice
 * the length of the text, and then `fetchNext` loads the notice with the next `runorder`.
 */
#include "admin/rules/bulletins.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr QChar wideBlank = u'　';

std::optional<Row> notice(const Reader& db, int order)
{
    return db.first(
        from(cr_pubmsg).select({cr_pubmsg.pubrem}).where(cr_pubmsg.runmark == 1 && cr_pubmsg.runorder == order));
}

} // namespace

void tidyBulletins(const Reader& db, Rows& board)
{
    // From the table, since another workstation may have added some since the board was read.
    Decimal last = db.highest(cr_pubmsg.pkno).toNumber();
    for (Row& bulletin : board) {
        if (bulletin[cr_pubmsg.pkno].isZero())
            bulletin[cr_pubmsg.pkno] = last += 1;
        if (bulletin[cr_pubmsg.runmark].isZero())
            bulletin[cr_pubmsg.runorder] = 0;
    }
    board.removeIf(isEmpty(cr_pubmsg.pubdate));
}

Rows publishedBulletins(const Reader& db)
{
    return db.rows(cr::pubmsg_v.query().where(cr_pubmsg.pubmark == 1).limit(listedBulletins));
}

void NoticeLine::fetchNext(const Reader& db)
{
    auto next = notice(db, ++order_);
    if (!next && order_ > 1)
        next = notice(db, order_ = 1);
    // With no notice numbered 1 either, `order_` returns to 0 and the text is blank, so the next
    // tick looks for number 1 again.
    if (!next)
        order_ = 0;
    text_ = next ? fullWidth(padRight((*next)[cr_pubmsg.pubrem], cr_pubmsg.pubrem.width())) : QString();
    ticks_ = 0;
}

QString NoticeLine::tick(const Reader& db)
{
    if (ticks_ >= 2 * text_.size())
        fetchNext(db);
    const int length = int(text_.size());
    if (++ticks_ <= length)
        return QString(length - ticks_, wideBlank) + text_.left(ticks_);
    // With 3 characters, ticks 1 to 3 bring the text in, 4 shows it whole again, and 5 and 6 drop
    // one and two characters.
    return text_.mid(ticks_ - length - 1);
}

} // namespace kesta
