/*
 * Builds the print job of one registration, with its data as variables and its fees as lines. One
 * joined query fetches the registration and its names, and whatever is absent from it becomes an
 * empty text or date, so an unknown number still gives a job. Tuition and sundry fees come from
 * two tables but end in one list, which is numbered only once both are in.
 */
#include "courses/reports/registration_prints.h"

#include "framework/library/settings.h"
#include "schema/schema.h"

namespace kesta {

const TextColumn feeKind{"remark", 2};

ReportJob registrationPrint(const Reader& db, const Settings& settings, const QString& regidno)
{
    Variables variables{{"cQtydec", settings[setting::olderQuantityDecimals]},
                        {"cPridec", settings[setting::olderPriceDecimals]},
                        {"cAmodec", settings[setting::cashDecimals]},
                        {"cRegidno", regidno}};
    const auto registration = db.first(from(classreg)
                                           .lookUp({ctm.ctmname, ctm.tel1}, ctm.ctmno == classreg.ctmno)
                                           .lookUp({classroom.classname}, classroom.classno == classreg.classno)
                                           .lookUp({sclass.scname}, sclass.sclassno == classreg.sclassno)
                                           .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                                           .where(classreg.regidno == regidno));
    // Without a registration, a row shaped like classreg alone stands in. It need not hold the
    // joined columns, such as the member's name, so each column is asked for before it is read.
    const Row none(registration ? registration->shape() : Row(classreg).shape());
    const Row& shown = registration ? *registration : none;
    const auto text = [&](const char* name, const Column& column) {
        variables[name] = shown.has(column) ? shown.value(column) : Value(QString());
    };
    text("lcCtmno", classreg.ctmno);
    text("lcCtmname", ctm.ctmname);
    text("lcTel1", ctm.tel1);
    text("lcClassno", classreg.classno);
    text("lcClassname", classroom.classname);
    text("lcSclassno", classreg.sclassno);
    text("lcScname", sclass.scname);
    text("lcSchjno", classreg.schjno);
    text("lcSchjname", schjob.schjname);
    variables["ldStartdate"] = shown.has(classreg.startdate) ? shown.value(classreg.startdate) : Value(Date());
    variables["ldEnddate"] = shown.has(classreg.enddate) ? shown.value(classreg.enddate) : Value(Date());

    Rows lines = db.rows(from(critems)
                             .lookUp({costi.itemname}, costi.itemno == critems.itemno)
                             .with({feeKind})
                             .where(critems.regidno == regidno));
    for (Row& line : lines)
        line[feeKind] = "學";
    for (const Row& fee : db.rows(from(critemo)
                                      .lookUp({costi.itemname}, costi.itemno == critemo.itemno)
                                      .where(critemo.regidno == regidno))) {
        Row& line = lines.add();
        // The list keeps the shape of the tuition query. The remark and paid amount are set after
        // the copy, so they print blank and 0 whatever the sundry fee brought along.
        line.copyFrom(fee);
        line[critems.rem] = QString();
        line[critems.payamo] = 0;
        line[feeKind] = "雜";
    }
    // Replaces the numbers both tables brought: two tuition lines and one sundry fee print as 1,
    // 2, 3.
    lines.renumber(critems.line_no);
    return {"rpclassreg", std::move(lines), variables};
}

} // namespace kesta
