/*
 * Brings a working folder without a settings file to a usable state: starting settings, the site's
 * own containers and a few template rows. setUpSite drives it under a lock file: it fills the
 * settings in memory, creates containers, corrects two settings by what the database then holds,
 * and saves. createContainers does the building for both public ways in, which differ just in the
 * test for which containers to leave alone.
 */
#include "framework/library/first_start.h"

#include "framework/library/site.h"
#include "platform/db/structure.h"
#include "schema/schema.h"

namespace kesta {

namespace {

void setNumberPrefixes(Settings& settings)
{
    using namespace setting;
    // Five letters serve two kinds each, such as N for message and roll call numbers, so a prefix
    // alone does not tell what kind of document a number belongs to.
    const std::pair<NumberStyle, const char*> prefixes[] = {
        {memberNumbers, "M"},           {groupNumbers, "G"},         {caseNumbers, "S"},
        {messageNumbers, "N"},          {todoNumbers, "T"},          {valueRecordNumbers, "V"},
        {developmentNumbers, "D"},      {targetNumbers, "A"},        {chargeNumbers, "C"},
        {refundNumbers, "R"},           {paymentNumbers, "P"},       {cashVoucherNumbers, "H"},
        {invoicePurchaseNumbers, "I"},  {giftNumbers, "F"},          {rentalNumbers, "B"},
        {returnNumbers, "E"},           {checkOutNumbers, "O"},      {requisitionNumbers, "Q"},
        {pickingNumbers, "K"},          {classNumbers, "L"},         {registrationNumbers, "J"},
        {rollCallNumbers, "N"},         {bookingNumbers, "Y"},       {bookedAttendanceNumbers, "U"},
        {ticketIssueNumbers, "F"},      {ticketTakeOutNumbers, "T"}, {ticketSaleNumbers, "S"},
        {ticketCollectionNumbers, "X"}, {monthlyChargeNumbers, "Z"}, {monthlyWorkNumbers, "V"},
        {workOrderNumbers, "W"},
    };
    for (const auto& [style, prefix] : prefixes)
        settings.set(style.prefix, prefix);
}

bool hasUsers(const Reader& db)
{
    // The table is looked for first, so the query runs only where it exists; a single stored user
    // is enough.
    return tableExists(db, usermark) && db.exists(from(usermark).select({usermark.logno}));
}

/// No screen maintains the filing kinds, and this is the one that the program acts on.
void addFilingByPeriod(Database& db)
{
    Row kind(busitype);
    kind[busitype.busitypeno] = filingByPeriod;
    kind[busitype.busitypena] = "按期申報";
    Transaction tx(db);
    tx.insert(kind);
    tx.commit();
}

/// The lines that every development record and target sheet begins with. No screen maintains them, and the
/// development reports count lines by these very texts.
void addDevelopmentTemplate(Database& db)
{
    // Used three times below, under both middle headings of page A01 and again on A04, so a text
    // changed here changes three rows.
    const QStringList channels{"CP介紹（DM/Poster）",
                               "Posting/夾報",
                               "媒體 （雜誌、電視）",
                               "自己人脈",
                               "網路",
                               "招牌",
                               "手發DM",
                               "會員/體驗者介紹",
                               "法人方案",
                               "CP"};
    struct Line {
        const char* page;
        QString major, middle, detail;
    };
    // The order of the pushes is the order of the rows: 20 for A01, 1 for A02, 3 for A03, 11 for
    // A04 and 4 for A05, 39 in all.
    std::vector<Line> lines;
    for (const char* middle : {"突發來店", "電話"})
        for (const QString& channel : channels)
            lines.push_back({"A01", "來客開發", middle, channel});
    lines.push_back({"A02", "服務", "量身", "量身數"});
    for (const char* detail : {"會員介紹", "體驗者介紹", "員工介紹"})
        lines.push_back({"A03", "介紹", "介紹", detail});
    for (const QString& channel : channels)
        lines.push_back({"A04", "來店管理", "初回來店者屬性", channel});
    lines.push_back({"A04", "STEP UP 面談", "STEP UP 面談", "STEP UP 面談"});
    for (const char* detail : {"WO 人數", "問卷回收數", "努力度", "貼心度"})
        lines.push_back({"A05", "SERVICE", "SERVICE", detail});

    Transaction tx(db);
    int number = 0;
    for (const Line& line : lines) {
        Row row(aposamp);
        row[aposamp.funno] = line.page;
        row[aposamp.fname] = line.major;
        row[aposamp.mname] = line.middle;
        row[aposamp.iname] = line.detail;
        row[aposamp.line_no] = ++number;
        tx.insert(row);
    }
    tx.commit();
}

} // namespace

void applyInitialSettings(Settings& settings)
{
    // The zeros fill a whole group at once, so they come before the single settings: stored later,
    // they would overwrite any that lie in the same group.
    settings.store({1, 1, Settings::groupLength}, QString(Settings::groupLength, u'0'));
    for (const setting::Text text :
         {setting::homeCurrency, setting::stockFolder, setting::singleAccountId, setting::defaultCustomer})
        settings.set(text, "");
    setNumberPrefixes(settings);

    settings.set(setting::programId, QString("QX") + programFamily);
    // Provisional: setUpSite empties it again if the stored structure turns out to differ from the
    // catalogue.
    settings.set(setting::dataVersion, programVersion);
    settings.set(setting::formColour, "#f4f5f7");
    settings.store(setting::noticeLineTime, "00200");
    settings.set(setting::photoFolder, "jpg\\");
    settings.set(setting::labelBarcodeWidth, 15);
    settings.set(setting::labelNameWidth, 20);
    settings.set(setting::labelPriceWidth, 10);
}

namespace {

void createContainers(const Site& site, const std::function<bool(const Container&)>& isWhole)
{
    for (const Container* container : site.db().ownContainers()) {
        if (isWhole(*container))
            continue;
        // Reached only for a container that failed the test, so the template rows below go into
        // one just created, and a container left alone does not get them twice.
        createContainer(site.db(), *container, [&](const QString& step) { site.prompter().status(step); });
        if (container == &taxContainer())
            addFilingByPeriod(site.db());
        if (container == &mqContainer())
            addDevelopmentTemplate(site.db());
    }
}

} // namespace

void createMissingContainers(const Site& site)
{
    // Existence is the whole test here. A container with an older structure is left as it is, and
    // isStructureCurrent reports it afterwards.
    createContainers(site, [&](const Container& container) { return containerExists(site.db(), container); });
}

void buildEmptyDataWhole(const Site& site)
{
    createContainers(site, [&](const Container& container) {
        // Existence is asked first, so structures are compared only for containers that are there;
        // a single difference is enough to have one built anew.
        return containerExists(site.db(), container) && structureDifferences(site.db(), container).empty();
    });
}

bool isStructureCurrent(const Site& site)
{
    // Stops at the first container that differs, and asks about the server functions only when all
    // containers match.
    return std::ranges::all_of(
               site.db().ownContainers(),
               [&](const Container* container) { return structureDifferences(site.db(), *container).empty(); }) &&
           missingServerFunctions(site.db()).isEmpty();
}

void setUpSite(Site& site)
{
    Settings& settings = site.settings();
    site.folder().makeFolders();
    // The settings file is written last, so a start that is cut short is simply taken up again.
    QLockFile oneAtATime(settings.path() + ".setup");
    // Zero keeps Qt from taking a lock for abandoned because of its age. Creating the containers
    // may take long, and a second workstation must go on waiting meanwhile.
    oneAtATime.setStaleLockTime(0);
    // Without a timeout this waits while another start holds the lock, so false means that the
    // lock file could not be made, as in a folder without write permission.
    if (!oneAtATime.lock())
        throw Error("無法寫入工作目錄: " + site.folder().path());
    // Asked only under the lock: another start may have finished the work during the wait. Its
    // settings are then taken over and nothing is created.
    if (settings.fileExists()) {
        site.reloadSettings();
        site.closeDatabase();
        return;
    }

    applyInitialSettings(settings);
    createMissingContainers(site);
    // Follows createMissingContainers, so the question goes to the database as it will be used,
    // and applyInitialSettings, whose starting values must not come after it.
    settings.set(setting::loginRequired, hasUsers(site.db()));
    if (!isStructureCurrent(site))
        settings.set(setting::dataVersion, "");
    settings.save();
}

} // namespace kesta
