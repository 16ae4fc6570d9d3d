/*
 * Plays a touch on a dining table from the button through the login form to the stored row and the
 * redrawn tile. `map` is the host behind the screen, while the fixture's `host` serves here to
 * tell the helpers whether to use the local tables or their twins. The two `psqlquery` flags
 * therefore change together, or rows would be added to one table and touched in the other.
 */
#include "table_fixture.h"

#include "attendance/screens/attendance_screens.h"
#include "restaurant_host/table_map_screens.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta::restaurant {

/// The table map as a screen, whose operator logs in at the table through the program's keypad.
class TableMap : public TableTest {
protected:
    TableMap()
    {
        // Undoes the base constructor's setting, so that a touch asks for a login instead of
        // taking the staff code of "U1".
        site.settings().set(staffCodeAtTable, false);
        addRow(usermark, {{usermark.logno, "W1"}, {usermark.logname, "王小姐"}, {usermark.logid, "123"}});
        addRow(possch, {{possch.schno, "AM"}, {possch.schname, "早班"}});
        addTable(1, "A1");
    }

    // Declared before `clerk`, whose screen registration hands this pointer on.
    std::shared_ptr<TestTableHost> map = std::make_shared<TestTableHost>(&db, folder.path());
    Clerk clerk{*this, {addAttendanceScreens, [this](Registry& r) { addTableMap(r, "tablemap", map, "A"); }}};
};
KESTA_ON_BOTH_ENGINES(TableMap);

TEST_P(TableMap, AnOrderTakesTheOperatorWhoLogsInAtTheTable)
{
    clerk.open("tablemap");
    // Plays the order form: the row is already marked when it opens, and what it writes must show
    // on the tile afterwards.
    map->whileOrdering = [&](const OrderOpening&) {
        EXPECT_EQ(db.lookUp(v().opmark, v().pkno == 1), 1);
        runSql(db, "UPDATE kd.vxtable SET nowcond = ?, intime = '10:20', inpeople = 2", {"用餐中"});
    };
    clerk.press("Tablebtn1");
    EXPECT_EQ(clerk.screenId(), "class2");
    clerk.type("人員帳號", "W1").type("人員密碼", "9").press("確定").acknowledge("無法通過驗證");
    clerk.type("人員密碼", "123").type("班別", "AM").press("確定");
    EXPECT_EQ(clerk.screenId(), "tablemap");
    ASSERT_EQ(map->orders.size(), 1u);
    EXPECT_EQ(map->orders[0], (OrderOpening{"A1", "10:30", "A", "W1", false}));
    EXPECT_EQ(std::tuple(site.session().user, site.session().shift), std::tuple(QString("W1"), QString("AM")));
    EXPECT_EQ(stored(), QStringList{"1 A1 用餐中 2 0 0 0 0"});
    EXPECT_EQ(map->tiles[1].nowcond, "用餐中");
    EXPECT_TRUE(clerk.isShown("Tablebtn1"));

    // A cancelled login orders nothing, and the lock waits for an operator.
    map->props.psqlquery = host.props.psqlquery = true;
    addTable(1, "A1", dining(2, 100));
    clerk.press("lock").press("Tablebtn1").press("取消").acknowledge("請輸入正確的資訊");
    EXPECT_EQ(map->orders.size(), 1u);
    EXPECT_EQ(map->lockText, lockCommand);
    EXPECT_EQ(db.lookUp(*twinDiningTables().paylock, v().pkno == 1), 0);
}

} // namespace kesta::restaurant
