/*
 * Copies a template's caption and value pairs into a member row, and builds the query that finds
 * templates by kind, caption or value.
 */
#include "members/rules/field_templates.h"

#include "framework/library/custom_fields.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/codes.h"

namespace kesta {

void applyTemplate(const Reader& db, Row& member, const QString& templateCode)
{
    const auto found = db.find(cap.exno, templateCode);
    // `found` is part of the loop condition, so an unknown code leaves the member's pairs as they
    // are.
    for (int pair = 1; found && pair <= customFieldCount; ++pair) {
        member[ctm.udfcap(pair)] = (*found)[cap.udfcap(pair)];
        member[ctm.udffld(pair)] = (*found)[cap.udffld(pair)];
    }
}

Query templatesMatching(const QString& kind, const QString& caption, const QString& value)
{
    // A kind decides alone: caption and value are then ignored.
    if (!isBlank(kind))
        return from(cap).where(cap.ckindno == kind);
    return from(cap).where(inAnyPair([&](int pair) {
        return isBlank(caption) ? contains(cap.udffld(pair), trimBlanks(value))
                                : contains(cap.udfcap(pair), trimBlanks(caption));
    }));
}

} // namespace kesta
