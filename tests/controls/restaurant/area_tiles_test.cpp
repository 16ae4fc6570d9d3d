/*
 * Touches table tiles on a map where one row holds all tables of an area, and checks the orders
 * opened, the tiles redrawn and the rows stored. Two of the tests run their whole course twice,
 * first over the local tables and then with psqlquery on, over the SQL twins. That switch also
 * decides which table the fixture's helpers read and write, so it has to be set before any of them
 * is called.
 */
#include "table_fixture.h"

#include "platform/devices/machine.h"

namespace kesta::restaurant {

/// The second tile, over one row of tables for each area.
class AreaTiles : public TableTest {
protected:
    QString areaRows() const
    {
        const bool pg = GetParam() == Engine::Postgres;
        return host.props.psqlquery ? "vx_vxtable" : pg ? "kesta.vxtable" : "main.vxtable";
    }
    // The table's number is part of the column names: key 1 writes ttime1, tmqty1 and tamo1. Names
    // cannot be bound as parameters, so the key is put into the text while the values are bound.
    void seat(const QString& area, int key, const QString& intime, int guests, int amount)
    {
        const QString k = QString::number(key);
        runSql(db, QString("UPDATE %1 SET ttime%2 = ?, tmqty%2 = ?, tamo%2 = ? WHERE areano = ?").arg(areaRows(), k),
               {intime, Decimal(guests), Decimal(amount), area});
    }
    // Gives time, guests and amount as one string, such as "10:00 3 455"; a table that has been
    // cleared reads " 0 0". The area's row must exist.
    QString table(const QString& area, int key)
    {
        const QString k = QString::number(key);
        const auto result =
            runSql(db, QString("SELECT ttime%2, tmqty%2, tamo%2 FROM %1 WHERE areano = ?").arg(areaRows(), k), {area});
        const auto& row = result.rows.at(0);
        return row[0].toString() + " " + row[1].toString() + " " + row[2].toString();
    }
    void addAreas()
    {
        for (const QString area : {"A", "B"})
            runSql(db, QString("INSERT INTO %1 (areano, usetime) VALUES (?, 60)").arg(areaRows()), {area});
    }
    bool touchArea(int key, int command) { return touch(key, command, TileClass::AreaRows); }
    /// The operator whom the in-use mark names.
    static QString me()
    {
        // Blanks are removed, and a workstation's name is cut at its first #, so "DESK 1#2" gives
        // DESK1. A remote session goes by the account instead.
        return isRemoteSession() ? accountName().remove(u' ') : workstationName().section(u'#', 0, 0).remove(u' ');
    }
};
KESTA_ON_BOTH_ENGINES(AreaTiles);

TEST_P(AreaTiles, OrderMarksTheOperatorOverSqlAndShowsTheAreaRow)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addAreas();
        seat("A", 2, "09:45", 3, 500);
        host.drawAreaRow(site, "A", 4);
        // The row changes while the order form is open, so 2人$120 on the tile shows that it was
        // drawn from the row again after the form closed.
        host.whileOrdering = [&](const OrderOpening&) { seat("A", 1, "10:30", 2, 120); };
        ASSERT_TRUE(touchArea(1, orderCommand));
        EXPECT_EQ(host.orders.back(), (OrderOpening{"A1", "10:30", "A", "U1", false}));
        const TableTile& tile = host.tiles[1];
        EXPECT_EQ(std::tuple(tile.nowcond, tile.inpno, tile.background),
                  std::tuple(QString("用餐中"), QString("2人$120"), host.props.xusecolor));
        EXPECT_TRUE(host.timerOn);
        if (overSql) {
            EXPECT_EQ(runSql(db, "SELECT opuser1 FROM vx_vxtable WHERE areano = 'A'").rows.at(0)[0], Value(me()))
                << "the mark stays after the form";
            // Another operator's mark on table 2 keeps the order form shut, so the count of orders
            // stays at 1, and the timer runs again afterwards.
            runSql(db, "UPDATE vx_vxtable SET opuser2 = 'OTHER'");
            expectMessage("目前此桌OTHER已在點餐中");
            touchArea(2, orderCommand);
            EXPECT_EQ(host.orders.size(), 1u);
            EXPECT_TRUE(host.timerOn);

            constexpr setting::Switch noInUseTest{0, 186, '!'};
            // With this switch on, the mark is no longer looked at and the same touch opens the
            // second order.
            site.settings().set(noInUseTest, true);
            touchArea(2, orderCommand);
            EXPECT_EQ(host.orders.size(), 2u);
        }
        for (const int command : {reserveCommand, splitCommand, mergeCommand, settleCommand}) {
            host.timerOn = true;
            touchArea(3, command);
            EXPECT_FALSE(host.timerOn);
        }
        EXPECT_EQ(host.props.ppklist, "");
        // The second pass counts its orders from zero.
        host.orders.clear();
    }
}

TEST_P(AreaTiles, AChangeOfTableMovesTheOrderToAnotherAreasRowInOneStep)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addAreas();
        seat("A", 1, "10:00", 3, 455);
        addOrder("T1", "A1");
        host.drawAreaRow(site, "A", 2);
        host.tiles[3].ppkno = 3; // table B3, shown on this map
        host.tiles[3].pnowtableno = "B3";

        // The first touch picks the table to move from, the second the table to move to, which
        // raises the question.
        touchArea(1, changeCommand);
        expectMessage("確定換桌至B3?", Answer::Yes);
        // The write to area B's row is made to fail. Area A's row and the order's table must then
        // both be as before, so the move is stored whole or not at all.
        failWrites(overSql ? twinAreaRows() : localAreaRows(), "UPDATE", "NEW.areano = 'B'");
        expectMessage(overSql ? "通道無法建立,請重新進入" : "injected");
        touchArea(3, changeCommand);
        EXPECT_EQ(table("A", 1), "10:00 3 455");
        EXPECT_EQ(runSql(db, QString("SELECT deskno FROM %1").arg(overSql ? "kd_toutp" : "kd.toutp")).rows[0][0],
                  Value("A1"));
        healWrites();

        site.settings().set(setting::english, true);
        touchArea(1, changeCommand);
        expectMessage("Change table to B3?", Answer::Yes);
        expectMessage("In other tables to complete!");
        touchArea(3, changeCommand);
        // The move is repeated with writes working again: A1 is emptied, B3 takes over time,
        // guests and amount, and the old tile loses its border and state.
        EXPECT_EQ(table("A", 1), " 0 0");
        EXPECT_EQ(table("B", 3), "10:00 3 455");
        EXPECT_EQ(std::tuple(host.tiles[1].border, host.tiles[1].pnowcond), std::tuple(noBorder, QString()));

        expectMessage("This table without order item,not required to perform change table!");
        touchArea(2, changeCommand);
        site.settings().set(setting::english, false);
        // Done before the next pass changes psqlquery, because areaRows() would then name the
        // other table.
        runSql(db, "DELETE FROM " + areaRows());
        runSql(db, overSql ? "DELETE FROM kd_toutp" : "DELETE FROM kd.toutp");
        host.props.pcmdtype = 0;
    }
}

TEST_P(AreaTiles, AClickBesideTheButtonColoursASettledState)
{
    TableTile tile;
    // The blanks around the state are deliberate: it must be recognised as settled in spite of
    // them and turn green. Any colour left from before has to go once the state is another.
    tile.nowcond = " 已結帳 ";
    touchAreaTile(tile);
    EXPECT_EQ(tile.nowcondColour, 0x00FF00);
    tile.nowcond = "用餐中";
    touchAreaTile(tile);
    EXPECT_EQ(tile.nowcondColour, 0);
}

} // namespace kesta::restaurant
