/*
 * Builds and edits a registration in memory, as a header row with three lists, and reads the
 * database for classes, fee templates and the source of a copy without writing to it. Edits fill
 * in lines first and bring the header's totals into line afterwards. Lists hang together by
 * number: tuition and sundry lines draw their `pkno` from counters on the header, while
 * instalments draw theirs from their fee's `omaxno2` and point back to it by `opkno`. So a sundry
 * fee needs its identity before instalments are made for it. Date series feed both the tuition and
 * the instalment paths.
 */
#include "courses/rules/registration.h"

#include "framework/library/settings.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

// Tells the kinds apart by the address of the table behind the row, so a row of any table other
// than `critems` is taken for a sundry fee.
bool isTuition(const Row& line)
{
    return line.shape()->table() == &critems;
}

const NumberColumn& counterOf(const Row& line)
{
    return isTuition(line) ? classreg.smaxno : classreg.omaxno;
}

Date advance(Date date, const DateSeries& series)
{
    return series.months ? date.addMonths(series.interval) : date.addDays(series.interval);
}

/// "第         2期": the period right-aligned in ten places.
QString periodText(int period)
{
    return QString("第%1期").arg(period, 10);
}

} // namespace

// Built once and shared by reading, copying and saving. Instalments are not dropped for being
// empty: the save takes them out by tick or missing fee. They have no counter here because theirs
// sits on the sundry fee, not on the header.
const Details& registrationDetails()
{
    static const Details details{
        {.view = critems_v,
         .dropIf = isEmpty(critems.itemno) && isEmpty(critems.amount),
         .renumbered = true,
         .counter = &classreg.smaxno},
        {.view = critemo_v,
         .dropIf = isEmpty(critemo.itemno) && isEmpty(critemo.amount),
         .renumbered = true,
         .counter = &classreg.omaxno},
        {.view = critemo2_v, .dropIf = Condition::never()},
    };
    return details;
}

// The three references are the row's own cells, so each assignment changes the registration. A
// total of zero counts as not given: paid 10 and gift 2 then make 12. With a total of 12, typing
// 10 paid lessons leaves 2 as gift.
void splitRegistrationLessons(Row& registration, LessonBox left)
{
    Decimal& total = registration[classreg.times];
    Decimal& paid = registration[classreg.atimes];
    Decimal& gift = registration[classreg.stimes];
    switch (left) {
    case LessonBox::Total:
        if (total.isZero())
            paid = gift = 0;
        else if (!paid.isZero() && gift.isZero())
            gift = total - paid;
        else if (paid.isZero() && !gift.isZero())
            paid = total - gift;
        else if (paid.isZero() && gift.isZero())
            paid = total;
        break;
    case LessonBox::Paid:
        if (total.isZero())
            total = paid + gift;
        else
            gift = total - paid;
        break;
    case LessonBox::Gift:
        if (total.isZero())
            total = paid + gift;
        else
            paid = total - gift;
        break;
    }
}

void takeClassValues(const Reader& db, Row& registration)
{
    const QString& code = registration[classreg.sclassno];
    if (code.isEmpty())
        return;
    const auto opened = db.find(sclass.sclassno, code);
    if (!opened)
        return;
    // The registration's column stands first, the class's second.
    const std::pair<ColumnRef, ColumnRef> taken[]{
        {classreg.schjno, sclass.schjno},       {classreg.classno, sclass.classno},
        {classreg.tothour, sclass.tothour},     {classreg.times, sclass.times},
        {classreg.atimes, sclass.atimes},       {classreg.stimes, sclass.stimes},
        {classreg.startdate, sclass.startdate}, {classreg.enddate, sclass.enddate},
        {classreg.notidate, sclass.notidate},   {classreg.paydate, sclass.paydate},
    };
    for (const auto& [own, classes] : taken) {
        // What the registration already holds wins. Choosing another class later therefore keeps
        // the values taken from the first one, unless they were emptied before the call.
        if (registration.value(*own).isEmpty())
            registration.set(*own, opened->value(*classes));
    }
}

void addUpRegistration(Document& registration, int decimals)
{
    const auto total = [&](const Rows& lines, const NumberColumn& amount) {
        Decimal sum;
        // Rounding before adding keeps the total equal to the sum of the rounded lines: without
        // decimals, 10.4 and 10.4 give 20, where rounding the sum would give 21. Instalments are
        // left out, since they only divide fees already counted.
        for (const Row& line : lines)
            sum += line[amount].rounded(decimals);
        return sum;
    };
    Row& header = registration.header;
    header[classreg.samount] = total(registration[critems], critems.amount);
    header[classreg.oamount] = total(registration[critemo], critemo.amount);
    header[classreg.tamount] = (header[classreg.samount] + header[classreg.oamount]).rounded(decimals);
}

// A typed total stays as typed even when it does not divide: 100 over 3 at two decimals gives
// 33.33 each. Leaving the count or the single amount afterwards recomputes the total as 99.99. A
// count of zero gives zero each instead of a division by zero.
void spreadSundryFee(Row& line, SundryBox left, int decimals)
{
    if (left == SundryBox::Total)
        line[critemo.othprice] =
            line[critemo.tnum].isZero() ? Decimal() : (line[critemo.amount] / line[critemo.tnum]).rounded(decimals);
    else
        line[critemo.amount] = (line[critemo.tnum] * line[critemo.othprice]).rounded(decimals);
}

void takeFeeDefaults(const Reader& db, const Settings& settings, const Row& registration, Row& line)
{
    const bool tuition = isTuition(line);
    const QString& item = tuition ? line[critems.itemno] : line[critemo.itemno];
    // A reference into the line, whichever kind it is, so that the assignment below reaches the
    // row.
    Date& due = tuition ? line[critems.exdate] : line[critemo.exdate];
    if (settings[setting::feesDueAtClassDeadline] && !item.isEmpty() && !registration[classreg.sclassno].isEmpty() &&
        due.isEmpty())
        due = db.lookUp(sclass.paydate, sclass.sclassno == registration[classreg.sclassno]);
    if (item.isEmpty())
        return;
    const Decimal standard = Decimal(db.lookUp(costi.eamt, costi.itemno == item));
    if (tuition && line[critems.amount].isZero())
        line[critems.amount] = standard;
    if (!tuition && line[critemo.othprice].isZero()) {
        // The item's default is the price of one, so the total has to be worked out again: a count
        // of 3 at 500 makes 1500.
        line[critemo.othprice] = standard;
        spreadSundryFee(line, SundryBox::Each, settings[setting::amountDecimals]);
    }
}

void giveIdentity(Row& registration, Row& line)
{
    const NumberColumn& pkno = isTuition(line) ? critems.pkno : critemo.pkno;
    // A line that has a number keeps it, which lets callers run this over a whole list. The
    // counter is only raised here, so a removed line's number is not handed out again: after 1, 2
    // and 3, with 2 removed, the next is 4.
    if (!line[pkno].isZero())
        return;
    const NumberColumn& counter = counterOf(line);
    registration[counter] += 1;
    line[pkno] = registration[counter];
}

Verdict bringClassFees(const Reader& db, const Settings& settings, Document& registration)
{
    Row& header = registration.header;
    const QString& code = header[classreg.sclassno];
    // Refused before anything is added, so the registration is left as it was.
    if (code.isEmpty())
        return Refusal{"S 班別代號不可為空白"};
    const int decimals = settings[setting::amountDecimals];
    const Date due =
        settings[setting::feesDueAtClassDeadline] ? db.lookUp(sclass.paydate, sclass.sclassno == code) : Date();
    for (const Row& fee : db.rows(from(sclassci).where(sclassci.sclassno == code))) {
        // Template rows marked 0 become tuition; any other mark makes a sundry fee.
        if (fee[sclassci.devmark] == 0) {
            Row& line = registration[critems].add();
            line[critems.itemno] = fee[sclassci.itemno];
            line[critems.amount] = fee[sclassci.amount];
            line[critems.rem] = cutToWidth(fee[sclassci.rem], critems.rem.width());
            line[critems.exdate] = due;
            giveIdentity(header, line);
        } else {
            Row& line = registration[critemo].add();
            line[critemo.itemno] = fee[sclassci.itemno];
            line[critemo.tnum] = fee[sclassci.depqty];
            line[critemo.othprice] = fee[sclassci.amount];
            // Has to come before the totals are added up, since these sum `amount`, which the
            // template gives only per piece.
            spreadSundryFee(line, SundryBox::Each, decimals);
            line[critemo.exdate] = due;
            giveIdentity(header, line);
        }
    }
    // The template's lines follow those already there, so both lists are numbered through again.
    registration[critems].renumber(critems.line_no);
    registration[critemo].renumber(critemo.line_no);
    addUpRegistration(registration, decimals);
    return {};
}

// An unknown source leaves the registration untouched. Lesson counts, class dates and the source's
// tuition slip number are not among the copied columns.
void copyRegistration(const Reader& db, Document& registration, const QString& source)
{
    const auto stored = db.find(classreg.regidno, source);
    if (!stored)
        return;
    Row& header = registration.header;
    // `omaxno` comes along because the sundry lines below keep their `pkno`: the instalments still
    // find their fee by `opkno`, and later lines are numbered above them. `smaxno` is set further
    // down instead.
    for (const ColumnRef& column : Columns{classreg.ctmno, classreg.datadate, classreg.deptno, classreg.salesno,
                                           classreg.sclassno, classreg.schjno, classreg.classno, classreg.samount,
                                           classreg.oamount, classreg.tamount, classreg.omaxno})
        header.set(*column, stored->value(*column));
    const Document copied = readDocument(db, *stored, registrationDetails());

    Rows& tuition = registration[critems];
    tuition.clear();
    for (const Row& line : copied[critems]) {
        Row& copy = tuition.add(line.asNew());
        copy[critems.regidno] = QString();
        copy[critems.payamo] = 0;
        // Tuition lines are numbered afresh, as no instalment refers to them: 2, 5 and 7 become 1,
        // 2 and 3, and the counter is then set to 3.
        copy[critems.line_no] = copy[critems.pkno] = tuition.size();
    }
    header[classreg.smaxno] = tuition.size();

    Rows& sundries = registration[critemo];
    sundries.clear();
    for (const Row& line : copied[critemo]) {
        Row& copy = sundries.add(line.asNew());
        copy[critemo.regidno] = QString();
        copy[critemo.line_no] = sundries.size();
    }

    Rows& instalments = registration[critemo2];
    instalments.clear();
    for (const Row& instalment : copied[critemo2]) {
        Row& copy = instalments.add(instalment.asNew());
        // An empty slip number is what makes the transfer put an instalment on a new slip. Left in
        // place, it would tie the copy to the source's slips.
        copy[critemo2.itradeno] = QString();
        copy[critemo2.cpkno] = 0;
    }
}

Outcome<std::vector<Date>> seriesDates(const DateSeries& series)
{
    const bool sundry = series.kind == DateSeries::Kind::Sundry;
    // With an end date, an interval below 1 would never get past it and the loop would not end. A
    // tuition series by count is let through, and an interval of 0 simply repeats its start date.
    if ((sundry || series.by == DateSeries::By::Dates) && series.interval < 1)
        return Refusal{"S 間隔數不可小於「1」"};
    if ((sundry || series.by == DateSeries::By::Dates) && series.start.isEmpty())
        return Refusal{"S 開始日期不可為空白"};
    // A tuition series without an end date is not refused here: it yields no dates, and
    // `replaceTuitionLine` turns the empty result down.
    if (sundry && series.by == DateSeries::By::Dates && series.end.isEmpty())
        return Refusal{"S 終止日期不可為空白"};
    if (sundry && series.by == DateSeries::By::Count && series.count < 1)
        return Refusal{"S 期數不可小於「1」"};

    std::vector<Date> dates;
    Date date = series.start;
    if (series.by == DateSeries::By::Count) {
        for (int period = 0; period < series.count; ++period, date = advance(date, series))
            dates.push_back(date);
    } else if (!series.end.isEmpty()) {
        // Monthly from 1 January to 1 March, a sundry fee gets 1 January and 1 February; tuition
        // gets 1 March as well.
        const auto within = [&](Date day) { return sundry ? day < series.end : day <= series.end; };
        for (; within(date); date = advance(date, series))
            dates.push_back(date);
    }
    return dates;
}

// The amount is put on each line as given, and the line's own amount is not consulted, so dividing
// it is up to the caller. The lines made here have no identity until `replaceTuitionLine` adds
// them.
Outcome<Rows> tuitionSeries(const Row& line, const DateSeries& series, Decimal amountEach)
{
    const auto dates = seriesDates(series);
    if (dates.refused())
        return dates.refusal();
    Rows lines(critems);
    const QString summary = line[critems.rem].trimmed() + (series.by == DateSeries::By::Count ? "," : "");
    for (const Date date : *dates) {
        Row& made = lines.add();
        made[critems.itemno] = line[critems.itemno];
        made[critems.amount] = amountEach;
        made[critems.exdate] = date;
        // The size is read after the line was added, so the first period is 1.
        made[critems.rem] = cutToWidth(summary + periodText(lines.size()), critems.rem.width());
    }
    return lines;
}

Verdict replaceTuitionLine(Document& registration, int pkno, const Rows& series)
{
    if (series.empty())
        return Refusal{"S 未產生任何分期資料，原學費明細保留不變"};
    Rows& tuition = registration[critems];
    tuition.removeIf([&](const Row& line) { return line[critems.pkno] == pkno; });
    for (const Row& made : series) {
        Row& line = tuition.add();
        line.copyFrom(made);
        // Zero is what `giveIdentity` takes for unnumbered; lines that stayed pass through the
        // loop below unchanged.
        line[critems.pkno] = 0;
        line[critems.line_no] = 0;
    }
    tuition.renumber(critems.line_no);
    for (Row& line : tuition)
        giveIdentity(registration.header, line);
    return {};
}

Rows instalmentsOf(const Document& registration, int sundryPkno)
{
    return registration[critemo2].filtered(
        [&](const Row& instalment) { return instalment[critemo2.opkno] == sundryPkno; });
}

// The dates are checked before the counter moves, so a refusal uses up no numbers. From an
// `omaxno2` of 3, three dates give instalments 4, 5 and 6.
Outcome<Rows> sundryInstalments(Row& sundryFee, const DateSeries& series, const QString& item, Decimal amountEach)
{
    const auto dates = seriesDates(series);
    if (dates.refused())
        return dates.refusal();
    Rows made(critemo2);
    for (const Date date : *dates) {
        Row& instalment = made.add();
        sundryFee[critemo.omaxno2] += 1;
        instalment[critemo2.pkno] = sundryFee[critemo.omaxno2];
        instalment[critemo2.opkno] = sundryFee[critemo.pkno];
        instalment[critemo2.itemno] = item;
        instalment[critemo2.amount] = amountEach;
        instalment[critemo2.exdate] = date;
    }
    return made;
}

void numberInstalment(Row& sundryFee, Row& instalment)
{
    if (instalment[critemo2.pkno] == 0) {
        sundryFee[critemo.omaxno2] += 1;
        instalment[critemo2.pkno] = sundryFee[critemo.omaxno2];
    }
}

void startInstalment(Row& sundryFee, const Rows& instalments, Row& instalment)
{
    numberInstalment(sundryFee, instalment);
    instalment[critemo2.opkno] = sundryFee[critemo.pkno];
    if (!instalment[critemo2.exdate].isEmpty())
        return;
    // Looks for the very same object, not an equal one: the instalment must be an element of the
    // list, as a copy is not found and gets no date. The first one has none before it and stays
    // undated.
    const auto at = std::ranges::find_if(instalments, [&](const Row& other) { return &other == &instalment; });
    if (at != instalments.begin() && at != instalments.end())
        instalment[critemo2.exdate] = std::prev(at)->value(critemo2.exdate).toDate();
}

// The due date and the identity do not count as content, since `startInstalment` fills them in by
// itself.
bool isBlankInstalment(const Row& instalment)
{
    return instalment[critemo2.itemno].isEmpty() && instalment[critemo2.amount].isZero() &&
           instalment[critemo2.itradeno].isEmpty() && instalment[critemo2.cpkno].isZero();
}

void replaceInstalments(Document& registration, const Row& sundryFee, const Rows& edited)
{
    const auto pkno = sundryFee[critemo.pkno];
    const auto isBlank = isBlankInstalment;
    // Stored instalments are changed in place, so that the save writes them back rather than anew.
    Rows& all = registration[critemo2];
    // Other fees' instalments stay. Of this fee's, unsaved ones all go, because the edited list
    // brings them back below; stored ones go when the editor removed or emptied them.
    all.removeIf([&](const Row& instalment) {
        if (instalment[critemo2.opkno] != pkno)
            return false;
        const auto same = std::ranges::find_if(edited, [&](const Row& row) { return row.id() == instalment.id(); });
        return instalment.isNew() || same == edited.end() || isBlank(*same);
    });
    for (Row& instalment : all) {
        const auto same = std::ranges::find_if(
            edited, [&](const Row& row) { return !instalment.isNew() && row.id() == instalment.id(); });
        if (same != edited.end())
            instalment.copyFrom(*same);
    }
    for (const Row& instalment : edited) {
        if (!instalment.isNew() || isBlank(instalment))
            continue;
        Row& added = all.add();
        added.copyFrom(instalment);
        added[critemo2.opkno] = pkno;
    }
    // The fee given may be the editor's own copy, so the one in the registration is found by
    // number. Taking the higher counter keeps numbers already given from coming round again: 5
    // here and 3 there stays 5.
    for (Row& fee : registration[critemo]) {
        if (fee[critemo.pkno] == pkno)
            fee[critemo.omaxno2] = std::max(fee[critemo.omaxno2], sundryFee[critemo.omaxno2]);
    }
}

// The rows stay in the list until the save drops them. A fee left with ticked instalments alone
// gets a fresh one from `completeRegistration`.
void tickAll(Rows& instalments)
{
    for (Row& instalment : instalments)
        instalment[critemo2.delmark] = 1;
}

bool isDroppedInstalment(const Document& registration, const Row& instalment)
{
    if (instalment[critemo2.delmark] == 1)
        return true;
    const Rows& fees = registration[critemo];
    // Removing a sundry line is thus enough to drop its instalments. It also means that a fee's
    // `pkno` may not change without the `opkno` of its instalments.
    return std::ranges::none_of(fees, [&](const Row& fee) { return fee[critemo.pkno] == instalment[critemo2.opkno]; });
}

// Constants at namespace scope are private to their file by default; the `extern` declaration in
// the header is what lets others share these two.
const IntegerColumn attendsNow{"inclass"};
const IntegerColumn giftLesson{"sendmk"};

// A registration for 12 lessons is listed while `rqty` is at most 11, and one without lessons is
// not listed at all.
Rows checkInClasses(const Reader& db, const QString& member)
{
    return db.rows(
        from(classreg)
            .join(sclass, sclass.sclassno == classreg.sclassno)
            .select({classreg.regidno, classreg.ctmno, classreg.rqty, sclass.sclassno, sclass.scname, sclass.schjno,
                     sclass.startdate, sclass.enddate})
            .with({attendsNow, giftLesson})
            .where(classreg.ctmno == member && classreg.rqty < classreg.times && sclass.stype != ClassStatus::Finished)
            .orderBy({classreg.regidno}));
}

} // namespace kesta
