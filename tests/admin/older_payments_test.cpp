#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "fees/payments/rules/payment_slips.h"
#include "framework/library/settings.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

#include <QFileInfo>
#include <gmock/gmock.h>

namespace kesta {
namespace {

using testing::ElementsAre;

const Date due(2026, 4, 1);

/// Data as a version before the ledger's records left them: paid amounts on the lines, payment lines that name them
/// by key, and a waiver only inside the discount.
class OlderPayments : public SiteTest {
protected:
    void SetUp() override
    {
        // The till of these payments took whole units, which is how their waiver is read.
        site.settings().set(setting::amountDecimals, 0);
        site.settings().save();
        addRow(charge, {{charge.tradeno, "C1"}, {charge.ctmno, "M1"}, {charge.tamount, 1400}, {charge.pamount, 1100}});
        // Two lines of A, the second holding 50 more than any payment says; and a line paid as HB, since given HC.
        const std::tuple<int, const char*, int, int, bool> lines[]{
            {1, "A", 300, 300, true}, {2, "HC", 600, 600, true}, {3, "A", 500, 200, false}};
        for (const auto& [number, item, amount, paid, closed] : lines)
            addRow(chargei, {{chargei.tradeno, "C1"},
                             {chargei.ctmno, "M1"},
                             {chargei.line_no, number},
                             {chargei.itemno, item},
                             {chargei.exdate, due},
                             {chargei.amount, amount},
                             {chargei.payamo, paid},
                             {chargei.clsmark, closed ? 1 : 0}});
        // P1 paid A and HB; P2 150.4 of A with 150 in cash, the till's rounding waived.
        addPayment("P1", 900, 0, {{"A", 300}, {"HB", 600}});
        addPayment("P2", 150, Decimal::fromScaled(4, 1), {{"A", Decimal::fromScaled(1504, 1)}});
    }

    void addPayment(const QString& number, Decimal cash, Decimal waived,
                    const std::vector<std::pair<const char*, Decimal>>& lines)
    {
        Decimal total = cash + waived;
        addRow(paycharge, {{paycharge.cashino, number},
                           {paycharge.ctmno, "M1"},
                           {paycharge.cashpay, cash},
                           {paycharge.dispay, waived},
                           {paycharge.totpay, total}});
        int line = 0;
        for (const auto& [item, amount] : lines)
            addRow(paychai, {{paychai.cashino, number},
                             {paychai.ctmno, "M1"},
                             {paychai.line_no, ++line},
                             {paychai.tradeno, "C1"},
                             {paychai.itemno, item},
                             {paychai.exdate, due},
                             {paychai.tpay, amount}});
    }

    /// Each record as payment slip, line of the charge slip and amount.
    QStringList records()
    {
        std::map<QString, int> lineOf;
        for (const Row& line : db.rows(from(chargei)))
            lineOf[line[chargei.lineid]] = line[chargei.line_no].toInt();
        QStringList texts;
        for (const Row& record : db.rows(from(paychaic)))
            texts += QString("%1 %2 %3")
                         .arg(record[paychaic.cashino])
                         .arg(lineOf[record[paychaic.chargeline]])
                         .arg(record[paychaic.amount].toString());
        texts.sort();
        return texts;
    }

    /// The values of each row, in stored order, with " / " between the rows.
    QString stored(const Columns& columns)
    {
        QStringList texts;
        for (const Row& row : db.rows(from(*columns[0]->table()))) {
            QStringList values;
            for (const ColumnRef column : columns)
                values += row.value(*column).toString();
            texts += values.join(' ');
        }
        return texts.join(" / ");
    }
    QString paid() { return stored({chargei.payamo}); }

    void deleteEveryPayment()
    {
        Transaction tx(db);
        for (const Row& header : tx.rows(from(paycharge)))
            ASSERT_FALSE(deletePayment(tx, header).refused());
        tx.commit();
    }
};
KESTA_ON_BOTH_ENGINES(OlderPayments);

TEST_P(OlderPayments, AreRecordedOnceAsTheyAreUpgradedOrRestoredAndTakenBackToWhatTheLinesHoldBeyond)
{
    const auto withoutRecords = [&](Database& data) { runSql(data, "DROP TABLE mq.paychaic"); };
    for (const bool restoring : {false, true}) {
        SCOPED_TRACE(restoring ? "restored" : "upgraded");
        if (restoring) {
            // A backup of the version before the records, which had no table of them.
            ASSERT_FALSE(backUp(site, {"data", "bak"}).refused());
            Database backup(Location{.folder = siteFolder() + "/bak"}, {&mqContainer()});
            withoutRecords(backup);
            Settings made(siteFolder() + "/bak/" + QFileInfo(site.folder().settingsFile()).fileName());
            made.load();
            made.set(setting::dataVersion, "06.00.0207");
            made.save();
            ASSERT_FALSE(restore(site, {"bak", "data"}).refused());
        } else {
            withoutRecords(db);
            ASSERT_FALSE(updateStructure(site, {.keepsData = true}).refused());
        }
        // Replayed by key in the order stored, each record no more than its line holds: P2 finds the first line of A
        // full. Nothing is left of HB to take P1's 600.
        EXPECT_THAT(records(), ElementsAre("P1 1 300", "P2 3 150.4"));
        EXPECT_EQ(stored({paycharge.cashino, paycharge.waived}), "P1 0 / P2 0.4");
        EXPECT_EQ(db.count(from(paychai).where(isEmpty(paychai.lineid))), 0);

        // Data that have records keep them as they are.
        const auto recordP1 = [&](int amount) {
            Transaction tx(db);
            tx.update(paychaic, {{paychaic.amount, amount}}, paychaic.cashino == "P1");
            tx.commit();
        };
        recordP1(299);
        ASSERT_FALSE(updateStructure(site, {.keepsData = true}).refused());
        EXPECT_THAT(records(), ElementsAre("P1 1 299", "P2 3 150.4"));
        recordP1(300);

        // Deleted, each payment takes back its records; what a line holds beyond them stays.
        const Rows lines = db.rows(from(chargei));
        const Rows payments = db.rows(from(paycharge));
        const Rows paymentLines = db.rows(from(paychai));
        deleteEveryPayment();
        EXPECT_EQ(paid(), "0 / 600 / 49.6");
        EXPECT_FALSE(db.exists(from(paychaic)));

        // Back as they were, without records, for the other way in.
        Transaction back(db);
        back.remove(chargei, {});
        back.remove(paychai, {});
        back.remove(paycharge, {});
        for (const Rows* rows : {&lines, &payments, &paymentLines})
            for (const Row& row : *rows)
                back.insert(row.asNew());
        back.update(chargei, {{chargei.lineid, QString()}}, {});
        back.update(paychai, {{paychai.lineid, QString()}}, {});
        back.update(paycharge, {{paycharge.waived, 0}}, {});
        back.commit();
    }
}

} // namespace
} // namespace kesta
