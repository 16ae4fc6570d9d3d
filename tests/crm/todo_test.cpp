/*
 * Tests the to-do items (wkmsg) from entry to report: numbering, the defaults of the entry screen,
 * the open list with its colours and closing, and the period report. Most tests store items with
 * addItem, work a screen through the clerk and compare the list's columns or the stored rows. Two
 * of them also count the statements sent or read a list longer than one portion, so the number and
 * the order of the items matter there.
 */
#include "crm/crm_desk.h"
#include "crm/rules/todo_items.h"
#include "platform/db/engine/engine_counts.h"
#include "support/clerk/captured_output.h"

#include <QTableView>

namespace kesta {
namespace {

using testing::ElementsAre;

class Todo : public CrmDesk {
protected:
    Row addItem(const QString& number, Date entered, std::vector<Assignment> values = {})
    {
        // The number and date go in with whatever other values the test gives.
        values.insert(values.end(), {{wkmsg.tradeno, number}, {wkmsg.tradedate, entered}});
        return addRow(wkmsg, values);
    }
    // Called between records while the screen stays open; the next new record follows the new
    // mode.
    void numberBy(char mode, const QString& prefix = "W")
    {
        site.settings().set(setting::todoNumbers.mode, mode);
        site.settings().set(setting::todoNumbers.prefix, prefix);
    }
    QStringList numbers()
    {
        QStringList found;
        for (const Row& item : db.rows(from(wkmsg).orderBy({wkmsg.tradeno})))
            found << item[wkmsg.tradeno];
        return found;
    }
    QColor background(int row)
    {
        // Reads the colour from the model of the table on the current screen, so the list must be
        // open. The row is counted in the order shown.
        const QAbstractItemModel& model = *clerk.screen().findChild<QTableView*>()->model();
        return model.index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    }
};
KESTA_ON_BOTH_ENGINES(Todo);

TEST_P(Todo, ItemsAreNumberedInEachModeByTheirEntryDate)
{
    numberBy('0', "T");
    clerk.open("wkmsg").press("newbtn");
    EXPECT_EQ(clerk.text("待辦單號"), "T00001");
    clerk.type("待辦主旨", "回電").press("savebtn");

    numberBy('2');
    clerk.press("newbtn").type("建檔日期", "2026/03/20");
    // The site writes years of the Republic, which the numbers fill to four digits.
    EXPECT_EQ(clerk.text("待辦單號"), "0115032001");
    // A second item of the same day takes the next serial: 0115032002.
    clerk.press("savebtn").press("newbtn").type("建檔日期", "2026/03/20").press("savebtn");

    numberBy('3');
    // The number follows the date entered last: W, then 15 and 03 for March of year 115, then the
    // serial 0001.
    clerk.press("newbtn").type("建檔日期", "2026/04/01").type("建檔日期", "2026/03/02").press("savebtn");

    numberBy('1');
    // In this mode the number is typed by hand, and one already taken is refused as soon as it is
    // entered.
    clerk.press("newbtn").type("待辦單號", "T00001").acknowledge("此編號已存在檔內");
    clerk.type("待辦單號", "自訂").press("savebtn");
    EXPECT_THAT(numbers(), ElementsAre("0115032001", "0115032002", "T00001", "W15030001", "自訂"));
    EXPECT_EQ(db.find(wkmsg.tradeno, "T00001").value()[wkmsg.wksub], "回電");
}

TEST_P(Todo, AnEmptyEntryDateIsQuestionedAndTimesAndDatesFillAsTheyAreEntered)
{
    numberBy('2');
    // The clock is set before the screen opens, so the time that fills in is known.
    setNow(Date(2026, 3, 16), QTime(9, 5, 7));
    // Ok returns to the empty date; Cancel accepts it as empty and goes on to the time.
    clerk.open("wkmsg").press("newbtn").type("建檔日期", "").answer("建檔日期未輸入", Answer::Ok);
    EXPECT_EQ(clerk.focused(), "tradedate");
    clerk.key(Qt::Key_Return).answer("建檔日期未輸入", Answer::Cancel);
    EXPECT_EQ(clerk.focused(), "tradetime");
    EXPECT_EQ(clerk.text("建檔時間"), "09:05:07");
    clerk.goTo("結案日期");
    EXPECT_EQ(clerk.text("結案日期"), site.today().toString(site.dateStyle()));
    clerk.type("急迫度", "12").acknowledge("0 至 9");
}

TEST_P(Todo, TheOpenListNarrowsColoursAndClosesItems)
{
    // W1 and W2 are of one day, and W2 has the later time, so it leads. W4 is already done and
    // stays out of the list.
    addItem("W1", Date(2026, 3, 14), {{wkmsg.wksub, "Call back"}, {wkmsg.salesno, "S1"}, {wkmsg.impmark, 9}});
    addItem("W2", Date(2026, 3, 14), {{wkmsg.wksub, "call again"}, {wkmsg.impmark, 12}, {wkmsg.tradetime, "10:00:00"}});
    addItem("W3", Date(2026, 3, 10), {{wkmsg.wksub, "寄送 DM"}, {wkmsg.kindno, "行銷"}, {wkmsg.salesno, "S10"}});
    addItem("W4", Date(2026, 3, 15), {{wkmsg.okmark, 1}});

    clerk.open("wkregistry");
    EXPECT_THAT(clerk.column("待辦單號"), ElementsAre("W2", "W1", "W3"));
    // W2 has urgency 12, outside 0 to 9, and stays white; W1 has 9 and is red. The property prgb9
    // replaces the colour of urgency 9 once the screen is refreshed.
    EXPECT_EQ(background(0), QColor(255, 255, 255));
    EXPECT_EQ(background(1), QColor(255, 0, 0));
    clerk.screen().setProperty("prgb9", "1,2,3");
    clerk.screen().refresh();
    EXPECT_EQ(background(1), QColor(1, 2, 3));

    clerk.type("查詢天數", "2").press("查詢資料");
    EXPECT_THAT(clerk.column("待辦單號"), ElementsAre("W2", "W1"));
    // The search minds upper and lower case: "Call back" does not match "call".
    clerk.type("待辦主旨", "call").press("查詢資料");
    EXPECT_THAT(clerk.column("待辦單號"), ElementsAre("W2"));
    // With 0 days the limit on age is lifted, so W3 of 10 March is found again.
    clerk.type("查詢天數", "0").type("待辦主旨", "").type("待辦類別", "行銷").press("查詢資料");
    EXPECT_THAT(clerk.column("處理人員"), ElementsAre("陳業務"));
    // The handler is matched as a whole code; W3 of S10 does not appear for S1.
    clerk.type("待辦類別", "").choose("處理人員", "S1").press("查詢資料");
    EXPECT_THAT(clerk.column("待辦單號"), ElementsAre("W1"));

    // Another workstation changes the handling notes while the item stands in the list.
    Transaction tx(db);
    tx.update(wkmsg, {{wkmsg.keepmemo, "已聯絡"}}, wkmsg.tradeno == "W1");
    tx.commit();
    // Cancelling must leave the stored item as it was.
    clerk.press("okmarkbtn").tick("已結案").type("結案說明", "辦妥").press("取消");
    EXPECT_EQ(db.find(wkmsg.tradeno, "W1").value()[wkmsg.okmark], 0);
    clerk.press("okmarkbtn");
    EXPECT_FALSE(clerk.isUsable("待辦單號"));
    clerk.tick("已結案").type("結案說明", "辦妥").press("存檔").acknowledge("處理完成");
    const Row closed = db.find(wkmsg.tradeno, "W1").value();
    EXPECT_EQ(closed[wkmsg.okmark], 1);
    EXPECT_EQ(closed[wkmsg.okmemo], "辦妥");
    // The note written from outside must survive the closing, so the edit may not write back the
    // older value that the list had read.
    EXPECT_EQ(closed[wkmsg.keepmemo], "已聯絡");
    EXPECT_TRUE(clerk.column("待辦單號").isEmpty());
}

TEST_P(Todo, TheOpenListNamesItsStaffFromTheHandlersItOffers)
{
    // Counts the statements that one opening of the list sends.
    const auto opening = [&] {
        const EngineCounts before = engineCounts();
        clerk.open("wkregistry");
        return (engineCounts() - before).statements;
    };
    // An item without staff gives the count to compare with.
    addItem("W1", Date(2026, 3, 10));
    const qint64 plain = opening();
    clerk.press("結束作業");
    addItem("W2", Date(2026, 3, 11), {{wkmsg.tsalesno, "S1"}, {wkmsg.salesno, "S10"}});
    addItem("W3", Date(2026, 3, 12), {{wkmsg.tsalesno, "S10"}, {wkmsg.salesno, "S1"}});
    // Staff on file cost the opening nothing, on a server too, where the staff that the choice offers are read ahead
    // and name them; a code that is not on file is still read on its own, and names no one.
    EXPECT_EQ(opening(), plain);
    // The newest item comes first, so the columns read W3, W2, W1, and W1 has no staff to name.
    EXPECT_THAT(clerk.column("建檔人員"), ElementsAre("陳業務", "林業務", ""));
    EXPECT_THAT(clerk.column("處理人員"), ElementsAre("林業務", "陳業務", ""));
    clerk.press("結束作業");
    addItem("W4", Date(2026, 3, 13), {{wkmsg.salesno, "S9"}});
    // S9 is not on file and costs exactly one more statement.
    EXPECT_EQ(opening(), plain + 1);
    EXPECT_THAT(clerk.column("處理人員"), ElementsAre("", "林業務", "陳業務", ""));

    // Another desk's change of a name shows at the next reading of the list.
    Transaction tx(db);
    tx.update(sales, {{sales.salesname, "林經理"}}, sales.salesno == "S1");
    tx.commit();
    clerk.press("查詢資料");
    EXPECT_THAT(clerk.column("處理人員"), ElementsAre("", "林經理", "陳業務", ""));
}

TEST_P(Todo, ALongOpenListReadsOnToItsLastItem)
{
    // More items than the list reads at once, entered one a day, so the newest is the last entered.
    QStringList newestFirst;
    for (int number = 1; number <= 130; ++number) {
        // Three digits with leading zeros, W001 to W130.
        const QString code = QString("W%1").arg(number, 3, 10, QChar('0'));
        addItem(code, Date(2026, 1, 1).addDays(number));
        newestFirst.prepend(code);
    }
    clerk.open("wkregistry");
    EXPECT_EQ(clerk.column("待辦單號").value(0), "W130");
    // The End key goes to the widget with the focus, so the table must have it first.
    clerk.run([&] { clerk.screen().findChild<QTableView*>()->setFocus(); });
    clerk.key(Qt::Key_End);
    EXPECT_EQ(clerk.column("待辦單號"), newestFirst);
    clerk.press("okmarkbtn");
    // The jump also made the last row the current one: the button opens the oldest item.
    EXPECT_EQ(clerk.text("待辦單號"), "W001");
    clerk.press("取消");
}

TEST_P(Todo, AnItemDeletedMeanwhileIsNotReportedAsStored)
{
    Row item = addItem("W1", Date(2026, 3, 14));
    Transaction tx(db);
    // The item is removed in the same transaction, so the store that follows finds no row to
    // change and must refuse.
    tx.remove(item);
    item[wkmsg.okmark] = 1;
    EXPECT_EQ(storeTodoEdit(tx, item).refusal().message, "S 本筆資料已被其他使用者刪除,無法存檔");
}

TEST_P(Todo, ThePeriodReportTakesOpenAndDoneItemsInDateOrder)
{
    addItem("W3", Date(2026, 2, 1), {{wkmsg.wksub, "Visit"}});
    addItem("W2", Date(2026, 1, 31), {{wkmsg.okmark, 1}, {wkmsg.wksub, "visit"}, {wkmsg.salesno, "S1"}});
    addItem("W1", Date(2026, 2, 1), {{wkmsg.wksub, "Visit again"}, {wkmsg.salesno, "S1"}});
    addItem("W0", Date(2026, 2, 2));
    const auto numbers = [&](const TodoPeriod& period) {
        QStringList found;
        for (const Row& item : todoItemsOf(db, period))
            found << item[wkmsg.tradeno];
        return found;
    };
    // Both ends of the period belong to it, and items of one day come in order of number. W2 is
    // done and still appears.
    EXPECT_THAT(numbers({Date(2026, 1, 31), Date(2026, 2, 1)}), ElementsAre("W2", "W1", "W3"));
    EXPECT_THAT(numbers({Date(2026, 1, 1), Date(2026, 3, 1), "S1"}), ElementsAre("W2", "W1"));
    // W2 is left out here, because "visit" differs from "Visit" in its first letter.
    EXPECT_THAT(numbers({Date(2026, 1, 1), Date(2026, 3, 1), {}, "Visit"}), ElementsAre("W1", "W3"));

    CapturedOutput output;
    clerk.open("pdwkmsg").press("螢幕預視").acknowledge("無資料");
    // The preset period holds none of the items. Without a start date it reaches back to W1 and
    // W2, the two items of S1.
    clerk.type("tradedate_from", "").type("處理人員", "S1").press("螢幕預視");
    EXPECT_TRUE(output.text().contains("林業務"));
    EXPECT_EQ(output.last().job.rows.size(), 2);
}

} // namespace
} // namespace kesta
