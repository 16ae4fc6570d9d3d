/*
 * Gives about a quarter of the members a history of body measurements: one to four dated records,
 * with one line for each entry of items. It reads the member codes, so the members step has to run
 * first. The item rows go in before the records whose lines carry their codes, and one transaction
 * holds everything.
 */
#include "sample/data/sample.h"

#include "framework/library/numbering.h"

namespace kesta {

namespace {

struct Item {
    const char *code, *name, *unit, *formula;
};

// The order is binding: values in addMemberValues is matched to this table by position, so a new
// item needs its value at the same index.
const Item items[] = {
    {"BMI", "身體質量指數", "", "nW/(nH*nH)"},
    {"FAT", "體脂率", "%", ""},
    {"H", "身高", "m", ""},
    {"W", "體重", "kg", ""},
    {"WAIST", "腰圍", "cm", ""},
};

} // namespace

void addMemberValues(Sample& sample)
{
    sample.site.settings().set(setting::valueRecordNumbers.prefix, "V");
    Transaction tx(sample.site.db());
    for (const Item& item : items)
        addRow(tx, mebvalue,
               {{mebvalue.mitemno, item.code},
                {mebvalue.mname, item.name},
                {mebvalue.munit, item.unit},
                {mebvalue.mfun, item.formula}});
    const Date today = sample.site.today();
    // The + 1 keeps one member even when sample.members is below 4; 100 members give 26.
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).limit(sample.members / 4 + 1));
    for (const Row& member : members) {
        const Decimal height = Decimal(sample.between(150, 190)) / 100;
        Decimal weight = sample.between(48, 95);
        for (int visit = sample.between(1, 4); visit > 0; --visit) {
            const Date date = today.addDays(-visit * sample.between(40, 120));
            const QString number = *takeNumber(tx, sample.site, numbering::valueRecord());
            addRow(tx, mrvalue,
                   {{mrvalue.tradeno, number},
                    {mrvalue.datadate, date},
                    {mrvalue.ctmno, member[ctm.ctmno]},
                    {mrvalue.mrem, sample.oneOf(QStringList{"例行量測", "入會量測", "課程前後比較"})}});
            // Weight carries over from record to record and shifts by -2.0 to +1.0 kg, while
            // height stays fixed. 65 kg at 1.70 m gives a BMI of 22.49.
            weight += Decimal(sample.between(-20, 10)) / 10;
            const Decimal values[] = {(weight / (height * height)).rounded(2), Decimal(sample.between(150, 320)) / 10,
                                      height, weight, Decimal(sample.between(62, 98))};
            for (int line = 0; line < int(std::size(items)); ++line)
                addRow(tx, mritem,
                       {{mritem.tradeno, number},
                        {mritem.line_no, line + 1},
                        {mritem.mitemno, items[line].code},
                        {mritem.tvalue, values[line]}});
        }
    }
    tx.commit();
}

const SampleStepRegistration registration({"member values", {"members"}, addMemberValues});

} // namespace kesta
