/*
 * Registers members for classes, charges the class fees and records lessons that have been held.
 * chargeFees is the shared core: it completes a registration document, draws the charge numbers
 * and stores it in a transaction of its own, either for a new registration from addRegistrations
 * or for a stored one from addRegistrationFees. Both callers first switch on the setting that
 * makes registrations produce charges. The serial they pass decides which registrations pay a fee
 * in instalments.
 */
#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "framework/library/numbering.h"
#include "framework/library/settings.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Brings in the class's fees, due on that day, the first sundry fee of every third in two monthly instalments, and
/// stores it with its charge slips.
void chargeFees(Sample& sample, const std::optional<Row>& stored, Document& registration, int serial, Date due)
{
    Site& site = sample.site;
    const int decimals = site.settings()[setting::amountDecimals];
    (void)bringClassFees(site.db(), site.settings(), registration);
    for (Row& line : registration[critems])
        line[critems.exdate] = due;
    for (Row& fee : registration[critemo])
        fee[critemo.exdate] = due;
    // Serials 0, 3, 6 and so on split their first sundry fee in half: 3000 becomes 1500 on the due
    // date and 1500 a month later. A registration without sundry fees is passed over.
    if (serial % 3 == 0 && !registration[critemo].empty()) {
        Row& fee = registration[critemo][0];
        const auto instalments = sundryInstalments(fee,
                                                   {.kind = DateSeries::Kind::Sundry,
                                                    .by = DateSeries::By::Count,
                                                    .months = true,
                                                    .interval = 1,
                                                    .count = 2,
                                                    .start = due},
                                                   fee[critemo.itemno], fee[critemo.amount] / 2);
        for (const Row& instalment : *instalments)
            registration[critemo2].add(instalment);
    }
    // Tidying and completing come before the charge numbers are taken, because takeChargeNumbers
    // works from the registration as it then stands.
    tidyLines(registration, registrationDetails());
    completeRegistration(registration, decimals);
    RegistrationSave how{.today = site.today(), .decimals = decimals, .transfers = true};
    how.chargeNumbers = *takeChargeNumbers(site, registration);
    // Opened only after the charge numbers are drawn. A stored row is passed on as the earlier
    // state, with its header alone; std::nullopt stands for a new registration.
    Transaction tx(site.db());
    (void)storeRegistration(tx, registration, stored ? std::optional(Document{*stored}) : std::nullopt, how);
    tx.commit();
}

} // namespace

// Needs at least one class as soon as there is a member to register, because the class is chosen
// by a remainder of the number of classes. Each registration is committed separately, so an error
// midway leaves the earlier ones in place.
void addRegistrations(Sample& sample, int perMember)
{
    Site& site = sample.site;
    site.settings().set(setting::registrationMakesCharges, true);
    const Rows classes = site.db().rows(from(sclass).orderBy({sclass.sclassno}));
    const Rows members = site.db().rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}));
    for (int serial = 0; const Row& member : members) {
        for (int n = 0; n < perMember; ++n, ++serial) {
            // The serial runs on across members, which spreads them over the classes. With five
            // classes and two registrations each, the third member gets the fifth class and then
            // the first.
            const Row& opened = classes[serial % classes.size()];
            Document registration{Row(classreg), {Rows(critems), Rows(critemo), Rows(critemo2)}};
            Row& header = registration.header;
            header[classreg.regidno] = *takeNumber(site, numbering::registration(), site.today());
            header[classreg.ctmno] = member[ctm.ctmno];
            header[classreg.datadate] = site.today().addDays(-sample.between(0, 200));
            header[classreg.sclassno] = opened[sclass.sclassno];
            // Comes after the class code is set, since the class values are looked up for this
            // header.
            takeClassValues(site.db(), header);
            chargeFees(sample, std::nullopt, registration, serial, site.today().addDays(20));
        }
    }
}

/// Three lessons of the first class, called by roll, and two of its students' check-ins at the entry.
namespace {

void addLessonsHeld(Sample& sample)
{
    Site& site = sample.site;
    Transaction tx(site.db());
    const auto opened = tx.first(from(sclass).orderBy({sclass.sclassno}));
    // Without a class nothing has been written yet, so leaving without a commit loses nothing.
    if (!opened)
        return;
    const Rows students = tx.rows(from(classreg).where(classreg.sclassno == (*opened)[sclass.sclassno]));
    for (int lesson = 1; lesson <= 3; ++lesson) {
        const Date date = (*opened)[sclass.startdate].addDays(7 * (lesson - 1));
        const QString number = *takeNumber(tx, site, numbering::rollCall(), date);
        int present = 0;
        for (int line = 0; const Row& student : students) {
            // Every fourth student is absent, and the gap moves up by one with each lesson. line
            // still counts from 0 here: in lesson 1 the students at 3 and 7 are away, in lesson 2
            // those at 2 and 6.
            const bool here = (line + lesson) % 4 != 0;
            present += here;
            // line goes up inside the row, after the absence was worked out, so line_no starts at
            // 1. Exactly one of the two marks is set.
            addRow(tx, ccitem,
                   {{ccitem.tradeno, number},
                    {ccitem.line_no, ++line},
                    {ccitem.ctmno, student[classreg.ctmno]},
                    {ccitem.regidno, student[classreg.regidno]},
                    {ccitem.sclassno, (*opened)[sclass.sclassno]},
                    {ccitem.schjno, (*opened)[sclass.schjno]},
                    {ccitem.datadate, date},
                    {here ? ccitem.inmark2 : ccitem.inmark3, 1}});
        }
        // The head of the roll follows its lines because the number present is known only after
        // the loop. Of eight students, six are present and two go into trestqty.
        addRow(tx, ccall,
               {{ccall.tradeno, number},
                {ccall.sclassno, (*opened)[sclass.sclassno]},
                {ccall.schjno, (*opened)[sclass.schjno]},
                {ccall.tsalesno, (*opened)[sclass.tsalesno]},
                {ccall.ssalesno, (*opened)[sclass.ssalesno]},
                {ccall.classno, (*opened)[sclass.classno]},
                {ccall.datadate, date},
                {ccall.begsec, (*opened)[sclass.begsec(3)]},
                {ccall.endsec, (*opened)[sclass.endsec(3)]},
                {ccall.totmin, 90},
                {ccall.tpqty, students.size()},
                {ccall.tinqty, present},
                {ccall.trestqty, students.size() - present}});
    }
    // Copes with a class of fewer than two students. The check-ins bear the class's starting date,
    // which is also the date of the first roll call.
    for (int visit = 0; visit < std::min(2, int(students.size())); ++visit)
        addRow(tx, mindata,
               {{mindata.ctmno, students[visit][classreg.ctmno]},
                {mindata.tradedate, (*opened)[sclass.startdate]},
                {mindata.mtime, "14:00:00"},
                {mindata.mltime, "15:35:00"},
                {mindata.sclassno, (*opened)[sclass.sclassno]}});
    tx.commit();
}

void addRegistrationFees(Sample& sample)
{
    Site& site = sample.site;
    addLessonsHeld(sample);
    // The lessons of the classes, week by week, which only a site's own programs keep.
    {
        Transaction tx(site.db());
        for (const Row& opened : tx.rows(from(sclass).orderBy({sclass.sclassno}))) {
            // The number of lessons is read as text, and text that isn't a number gives 0 and so
            // no rows. The third lesson falls 14 days after the start.
            for (int lesson = 1; lesson <= opened[sclass.times].toString().toInt(); ++lesson)
                addRow(tx, sclassoi,
                       {{sclassoi.sclassno, opened[sclass.sclassno]},
                        {sclassoi.line_no, lesson},
                        {sclassoi.sdate, opened[sclass.startdate].addDays(7 * (lesson - 1))}});
        }
        tx.commit();
    }
    site.settings().set(setting::registrationMakesCharges, true);
    // The registrations are read in full before the first is stored again, and their order by
    // number fixes the serial, and with it who pays in instalments.
    const Rows registrations = site.db().rows(from(classreg).orderBy({classreg.regidno}));
    for (int serial = 0; const Row& stored : registrations) {
        Document registration = readDocument(site.db(), stored, registrationDetails());
        // The fees fall due a week after the registration's own date, not counted from today as
        // for new registrations.
        chargeFees(sample, stored, registration, serial++, stored[classreg.datadate].addDays(7));
    }
}

} // namespace

// Its charge slips are numbered after those of the charges.
const SampleStepRegistration registration({"registrations", {"courses", "charges"}, addRegistrationFees});

} // namespace kesta
