/*
 * Builds the head of the member form and its two pages of single fields. Small functions each
 * return one titled group whose boxes are bound to columns of the member's row, and basicPage and
 * contactPage set those groups side by side. Settings are read while the page is built, and they
 * decide captions and whether the card billing group appears. Values change through handlers
 * attached to boxes: leaving a card date or picking one recalculates the billing months, and
 * function keys copy one address into the other.
 */
#include "members/screens/member_pages.h"

#include "framework/controls/picks.h"
#include "framework/screens/screens.h"
#include "members/rules/billing_months.h"
#include "members/rules/member_search.h"

namespace kesta {

namespace {

// One line of code is one row of the form, ended by br. Boxes on ctm and ctm2 are mixed freely,
// because the member's row answers for the columns of both. The education row binds two columns:
// the list writes ctm.aceseundem and the box without a caption beside it writes ctm.eundem.
Element personalGroup()
{
    // clang-format off
    return Group{"個人資料", Form{
        Field{"暱　　稱", ctm2.petname}.width(12), Field{"身份証號", ctm.idno}, br,
        Field{"英  文  名", ctm.ectmname}.width(wide), br,
        Options{"血　　型", ctm.blood, {"A", "B", "AB", "O", "其他"}}, br,
        Horizontal{List{"最高學歷", ctm.aceseundem, {"國中以下", "國中", "高中／職", "大學／大專", "碩士", "博士"}}.orTyped(), Field{"", ctm.eundem}.width(narrow)}, br,
        Field{"出  生  地", ctm.birthplace}.width(narrow), Field{"外貌特徵", ctm2.facies}, br,
        Options{"婚姻狀況", ctm.marrymk, {"未婚", "已婚"}}, Field{"配偶姓名", ctm2.otherhalf}.width(narrow), br,
        Options{"兵役情況", ctm2.militatemk, {"免役", "未役", "已役"}}, br,
        Field{"電子郵件", ctm.email}.width(wide),
    }.justified()};
    // clang-format on
}

// The code typed here is itself a member code, so the name below is looked up through the member
// reference by the same column, ctm.ctmno2, and is not stored by this form.
Element groupCompanyGroup()
{
    // clang-format off
    return Group{"集團", Form{
        Code{"集團編號", ctm.ctmno2, reference::member()}, restOfRow(), br,
        Shown{"集團名稱", reference::member(), ctm.ctmno2}.name("ctmno2_name").width(wide),
    }.justified()};
    // clang-format on
}

// The school flag changes one caption only; both wordings edit ctm.groupno.
Element membershipGroup(bool school)
{
    // clang-format off
    return Group{"會籍", Form{
        Field{"加入日期", ctm.indate}.width(dateInHalf), Field{"有效止日", ctm.atvdate}.width(dateInHalf), br,
        Options{"異動狀況", ctm.chgmode, {"入會", "休會", "退會", "復會"}}, br,
        Field{"異動日期", ctm.chgdate}, Field{school ? "目前班序" : "目前組別", ctm.groupno}, br,
        Horizontal{Field{"入場時間從", ctm.sbtime}.mask("99:99"), Field{"至", ctm.setime}.mask("99:99")}, Tick{"暫停交易", ctm.stopmk},
    }.justified()};
    // clang-format on
}

// With the school flag set, ctm.tel1 and ctm.fax1 are captioned as the father's and mother's names
// instead of telephone and fax. The columns stay the same, so code that reads them must allow for
// either meaning.
Element contactGroup(bool school)
{
    // clang-format off
    return Group{"聯絡方式", Form{
        Field{school ? "父親名稱" : "電　　話", ctm.tel1}.width(half).phrase(), Field{school ? "母親名稱" : "傳　　真", ctm.fax1}.width(half).phrase(), br,
        Field{"行動電話", ctm.motel2}.width(half).phrase(), Field{"聯  絡  人", ctm.attention}.width(half).phrase(), br,
        addressBox("戶籍地址", ctm.addressc2, "按F5覆製戶籍地址,F6通訊地址"), br,
        addressBox("通訊地址", ctm.addressc), br,
        List{"郵遞區號", ctm.areano, ctmarea.areano, {}, ctmarea.areaname}.orTyped().width(narrow), Field{"關　係", ctm2.dealing}.width(half).phrase(), br,
        Field{"緊急聯絡人", ctm.clamanter}.width(half), Field{"聯絡電話", ctm.clamtel}.width(half).phrase(), br,
        List{"職        稱", ctm2.posiname, posin.posiname, posin.line_no}.orTyped().width(narrow), Field{"職        業", ctm2.eposiname}.width(half),
    }.justified()};
    // clang-format on
}

Element paymentGroup()
{
    // Shared by the payment method, card number, bank and branch boxes so that they line up; the
    // account number box sets no width.
    constexpr int account = 25;
    // clang-format off
    return Group{"付款資料", Form{
        Field{"付款方式", ctm.payment}.width(account).phrase(), br,
        Field{"付款帳號", ctm.bkaccno}.phrase(), br,
        Field{"信用卡號", ctm.creditno}.width(account).phrase(), br,
        Field{"卡        別", ctm.crdtype}.phrase(), Field{"尾        碼", ctm.crdfnum}.width(narrow).phrase(), br,
        Field{"有效日期", ctm.crddate}, restOfRow(), br,
        Field{"銀行名稱", ctm.bkname}.width(account).phrase(), br,
        Field{"分行名稱", ctm.bkname2}.width(account).phrase(),
    }.justified()};
    // clang-format on
}

// Runs both when a card date box is left and when a date is picked, so the two ways of entering a
// date have the same effects.
void followCardDates(Screen& screen, Row& member)
{
    // The billing months are worked out whether or not the site has switched the property on.
    setBillingMonths(member);
    // A property that was never set reads as false, so the membership dates stay as they are by
    // default. When it is on, both dates are copied whichever box changed, empty ones included.
    if (screen.property(cardDatesSetMembership).toBool()) {
        member[ctm.indate] = member[ctm.bcrddate];
        member[ctm.atvdate] = member[ctm.ecrddate];
    }
}

// The column is captured by reference and used long after this returns, so pass a column that
// outlives the screen, such as a member of ctm, and not a temporary.
Field cardDate(const QString& caption, const DateColumn& column)
{
    // If the calendar gives no date, the row is left alone. A picked date is written straight into
    // the row, so followCardDates is called here instead of waiting for the box to be left.
    const auto pick = [&column](Screen& screen, Row& member) {
        if (const auto date = pickDate(screen, screen.site(), member[column])) {
            member[column] = *date;
            followCardDates(screen, member);
        }
    };
    return Field{caption, column}.picked(pick).left(followCardDates);
}

// The settlement day calls setBillingMonths directly, since it affects the billing months but not
// the membership dates that followCardDates may also set.
Element billingGroup()
{
    // clang-format off
    return Group{"信用卡授權", Form{
        cardDate("開卡起日", ctm.bcrddate), cardDate("開卡止日", ctm.ecrddate), br,
        Field{"結  帳  日", ctm.debtday}.left(setBillingMonths), restOfRow(), br,
        Field{"帳款月份", ctm.bmonth}, Field{"至", ctm.emonth},
    }.justified()};
    // clang-format on
}

} // namespace

void showSimilarNames(Screen& screen, Row& member)
{
    // What the chooser returns is not used, so the list only informs the user and the typed name
    // stands. The id "lookctm2" must match the one registered in addMemberLookups.
    chooseAmong(screen, membersNamedLike(member), ctm.ctmno, "lookctm2", false);
}

Element restOfRow()
{
    // The empty label takes a place in the row without showing text, so stretching does not give
    // that space to the box before it.
    return Label{""};
}

Element addressBox(const QString& caption, const TextColumn& column, const QString& tip)
{
    // Builds one handler for each source column. Both columns are held by reference, because the
    // keys are pressed after this function has returned.
    const auto copyOf = [&column](const TextColumn& source) {
        return [&column, &source](Row& member) { member[column] = member[source]; };
    };
    // Both address boxes get the same two keys. In the mailing box F5 replaces ctm.addressc with
    // ctm.addressc2, while F6 copies the box onto itself and changes nothing.
    return addressField(Field{caption, column}
                            .width(40)
                            .phrase()
                            .tip(tip)
                            .onKey(Qt::Key_F5, copyOf(ctm.addressc2))
                            .onKey(Qt::Key_F6, copyOf(ctm.addressc)));
}

Element memberHead(bool withCard)
{
    // clang-format off
    Elements head{
        Key{"會員代號", ctm.ctmno, "seekctm"},
        List{"會員類別", ctm.ckindno, ckind.ckindno}.orTyped(),
        Field{"建檔日期", ctm.datadate}.initialFrom(workingDate).todayIfEmpty(),
    };
    // Added before the second part so that the card number closes the first row; the br that
    // begins the next insertion ends that row with or without it.
    if (withCard)
        head.push_back(Field{"會員卡號", ctm.cardno}.phrase());
    // Leaving the name box calls showSimilarNames, which helps to notice a member who is already
    // on file.
    head.insert(head.end(), {
        br,
        Field{"名　　稱", ctm.ctmname}.width(24).phrase().chinese().left(showSimilarNames),
        Field{"簡        稱", ctm.shortname}.width(12).phrase().chinese(),
        Options{"性        別", ctm.sex, {"男", "女"}},
        Field{"出生日期", ctm.birthdate}, br,
        List{"行  業  別", ctm2.jobname, job.jobname, job.line_no}.orTyped().width(narrow),
        Field{"重要等級", ctm.gradeno}.width(12).phrase(),
        Field{"與我關係", ctm2.affined}.phrase(),
        restOfRow(),
    });
    // clang-format on
    return Form{std::move(head)}.justified();
}

Element basicPage(const Settings& settings)
{
    // Every industry except Club gets the school captions, so a newly added industry would get
    // them too.
    const bool school = settings[setting::industry] != Industry::Club;
    // clang-format off
    return Horizontal{
        Vertical{personalGroup(), groupCompanyGroup()},
        Vertical{membershipGroup(school), contactGroup(school)},
        Vertical{paymentGroup(), When{settings[setting::cardAuthorisationMonths], billingGroup()}},
    };
    // clang-format on
}

// The company and anniversary groups share the upper row; the remark has a group of its own across
// the bottom, with no caption on the box because the group's title serves.
Element contactPage()
{
    // clang-format off
    const Group company{"公司", Form{
        Field{"公司名稱", ctm.ctmname2}.width(wide), br,
        Field{"部門名稱", ctm2.deptname}, Field{"主管名稱", ctm2.governor}.width(half), br,
        Field{"公司電話", ctm.mobtel}.phrase(), Field{"統一編號", ctm.ctmidno}.width(half), br,
        Field{"發票抬頭", ctm.ctmnamer}.width(wide), br,
        Field{"公司主頁", ctm.website}.width(wide), br,
        Field{"電子郵件(2)", ctm2.email2}.width(wide),
    }.justified()};
    const Group life{"往來與紀念日", Form{
        Field{"所屬黨派", ctm2.clan}.width(half), Field{"宗教信仰", ctm2.canon}.width(half), br,
        Field{"參加社團", ctm2.club}.width(wide), br,
        Field{"興趣喜好", ctm.hobby}.width(wide), br,
        Horizontal{Field{"拜訪週期", ctm2.visitcycle}, Label{"天"}}, Field{"最後拜訪日", ctm2.lastvisit}, br,
        Field{"結婚紀念日", ctm2.weddingday}, Field{"特殊紀念日", ctm2.redletterd}, br,
        Tick{"已往生", ctm2.deathmk}, Field{"往生日期", ctm2.deathday},
    }.justified()};
    // clang-format on
    return Vertical{Horizontal{company, life}, Group{"備　　註", Field{"", ctm.rem}.phrase()}};
}

} // namespace kesta
