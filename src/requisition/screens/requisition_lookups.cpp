// The lists and dialogs through which requisitions and picking slips are found.

#include "requisition/screens/requisition_screens.h"
#include "requisition/screens/slip_parts.h"

namespace kesta {

namespace {

/// Requisitions and picking slips are found in the same ways; picking slips also show who collected and how.
struct SlipKind {
    // The columns are held by reference, not copied, so a kind relies on the table objects
    // outliving it.
    const TextColumn& number;
    const DateColumn& date;
    const TextColumn& member;
    const NumberColumn& total;
    Reference reference;
    QString dateCaption;
    /// How the search compares the member code: picking slips take it as a beginning.
    Match memberMatch;
    // Extra columns for the chooser, the browse list and its sort choices; the picker does not
    // show them.
    Fields more;
};

// clang-format off
Lookups slipLookups(const SlipKind& kind, Date today)
{
    // The word for the status is worked out from the member's chgmode row by row, so there is no
    // stored column of that text to sort by.
    const auto status = [](const Row& row) { return Value(statusText(row[ctm.chgmode])); };
    const Field date{"申請日期", kind.date};
    const Field member{"會員代號", kind.member};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field phone = Field{"電話", ctm.tel1}.width(14);
    const Field address = Field{"地址", ctm.addressc}.width(30);
    const Field state = Shown{"異動狀況", status}.width(4);
    const Field total = Field{"合計金額", kind.total}.amount().width(11);
    Fields listed{Field{"申請單號 ", kind.number}, date, member, name, phone, address, state, total};
    Fields browsed{Field{"領用單號", kind.number}, date, member, name, phone, address, state, total};
    // Follows the order of browsed, with the stored chgmode in place of the worked-out status:
    // sorting by status goes by the code, not by the word shown.
    Fields sorts{browsed[0], date, member, name, phone, address, Field{"異動狀況", ctm.chgmode}, total};
    for (const Field& field : kind.more) {
        listed.push_back(field);
        browsed.push_back(field);
        sorts.push_back(field);
    }
    return {
        .key = kind.number,
        .rows = from(*kind.number.table()).lookUp({ctm.ctmname, ctm.tel1, ctm.addressc, ctm.chgmode},
                                                  ctm.ctmno == kind.member),
        .picker = {"會員領用資料瀏覽", {
            Field{"申請單號", kind.number}, Field{"領用日期", kind.date}, member, name,
            Field{"異動狀況", ctm.chgmode}.width(4),
        }},
        .chooser = {"領用單據瀏覽", listed},
        .browse = {.caption = "領用資料瀏覽", .columns = browsed, .sorts = sorts},
        .search = {
            .caption = "領用資料查詢處理",
            .criteria = {
                Code{"申請單號", kind.number, kind.reference},
                Code{"會員代號", kind.member, reference::member()}.withName().matching(kind.memberMatch),
                RangeField{kind.dateCaption, kind.date}.between("至:").from(today).toToday(),
            },
            .blankOnChooserQuit = true,
            // Only slips whose member is on file, oldest first.
            .narrow = [&kind](Screen&, const Query& hits) {
                // The member's columns come from a lookup, so an empty ctm.ctmno marks a slip
                // whose member was not found. The number settles the order within one date. The
                // lambda keeps a reference to kind and runs later, so kind must still exist then.
                return Outcome<Query>(hits.where(!isEmpty(ctm.ctmno)).orderBy({kind.date, kind.number}));
            },
        },
    };
}
// clang-format on

Lookups requisitionLookups(const Opening& opening)
{
    // Static because the search built by slipLookups goes on referring to it. It is filled on the
    // first call and then reused, so nothing that depends on the opening may be stored in it;
    // today's date is passed separately each time.
    static const SlipKind kind{
        .number = gpreq.tradeno,
        .date = gpreq.datadate,
        .member = gpreq.ctmno,
        .total = gpreq.amount,
        .reference = requisitionNumber(),
        .dateCaption = "查詢申請日期範圍 從:",
        .memberMatch = Match::Equal,
        .more = {},
    };
    return slipLookups(kind, opening.site.today());
}

Lookups pickingLookups(const Opening& opening)
{
    // With BeginsWith a member code of A1 also finds A10 and A12, where the requisition search
    // finds A1 alone.
    static const SlipKind kind{
        .number = gmop.tradeno,
        .date = gmop.datadate,
        .member = gmop.ctmno,
        .total = gmop.amount,
        .reference = pickingNumber(),
        .dateCaption = "查詢領用日期範圍 從:",
        .memberMatch = Match::BeginsWith,
        .more = {Field{"領用人員", gmop.psname}.width(10), Field{"領用方式", gmop.mptype}.width(16)},
    };
    return slipLookups(kind, opening.site.today());
}

} // namespace

void addRequisitionLookups(Registry& registry)
{
    // Screens refer to these names as text: the seek names in key fields and number references,
    // the browse and search names in the screen definitions, and gmopsfmt also when a slip is
    // copied.
    addLookups(registry, {"seekgpreq", "lookgpreq", "lookgprbrs", "gpreqsfmt"}, requisitionLookups);
    addLookups(registry, {"seekgmop", "lookgmop", "lookgmobrs", "gmopsfmt"}, pickingLookups);
}

} // namespace kesta
