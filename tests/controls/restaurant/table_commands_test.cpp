/*
 * Tests the commands that change, split, merge and settle tables on the table map. A test seats
 * tables, gives a command by touching a tile, and compares the stored rows, the tiles and the
 * command state with what is expected. Commands that need several touches keep their progress in
 * host.props, and the timer is off while they wait for the next one. The tests run over the local
 * tables and then the twins, with clearAll between the passes so that neither sees the other's
 * rows or state.
 */
#include "table_fixture.h"

namespace kesta::restaurant {

class TableCommands : public TableTest {
protected:
    /// A1 dining with its order T1 of two slips, A2 free, A3 dining.
    void seatTables()
    {
        addTable(1, "A1", dining(4, 800));
        addTable(2, "A2");
        addTable(3, "A3", dining(2, 100));
        // Two further values of A1, which a change of table has to carry over to A2.
        runSql(db, QString("UPDATE %1 SET prncond = 1, btableno = 'A9' WHERE pkno = 1").arg(vxtable()));
        // Two slips under one order number, so a move that took only one of them would show.
        addOrder("T1", "A1");
        addOrder("T1", "A1");
        addOrder("T3", "A3");
        // Drawn last, so that the tiles reflect the rows stored above.
        draw();
    }
    QString vxtable() const { return host.props.psqlquery ? "kd_vxtable" : "kd.vxtable"; }
    QStringList desks()
    {
        const OpenOrderTable& o = tables().toutp;
        QStringList desks;
        for (const Row& row : db.rows(from(o).orderBy({o.tradeno, o.deskno})))
            desks << row[o.tradeno] + ":" + row[o.deskno];
        return desks;
    }
    void clearAll()
    {
        // A failure still in place, such as the one on deleting table 8, would stop the deletes
        // below.
        healWrites();
        for (const DiningTables* t : {&localDiningTables(), &twinDiningTables()}) {
            for (const Table* table : {static_cast<const Table*>(&t->vxtable), static_cast<const Table*>(&t->toutp),
                                       static_cast<const Table*>(&t->vxarea)})
                runSql(db,
                       "DELETE FROM " + (table->container().isEmpty() ? "" : table->container() + ".") + table->name());
        }
        host.props = TableMapProperties{};
        host.splitLayout.reset();
        host.props.psqlquery = false;
    }
    /// A split of A1 into itself and two new tables.
    Rows splitLayout() const
    {
        // The part that keeps the name A1 remains the existing table with key 1; the other two
        // become new tables, in the order they are listed.
        Rows layout(localDiningTables().vxtable);
        layout.add(splitPart("A1-1", 10, 200, 2));
        layout.add(splitPart("A1", 110, 200));
        layout.add(splitPart("A1-2", 210, 200, 6));
        return layout;
    }
};
KESTA_ON_BOTH_ENGINES(TableCommands);

TEST_P(TableCommands, AChangeOfTableMovesTheOrderAndItsTableRow)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        seatTables();
        // A free table has no order to move, so the command ends and the timer runs again.
        expectMessage("本桌無點餐資料,不須執行換桌作業!");
        touch(2, changeCommand);
        EXPECT_EQ(std::tuple(host.props.pcmdtype, host.timerOn), std::tuple(0, true));

        // The first touch only picks the table to move from; nothing is written until a free
        // target is touched and confirmed.
        touch(1, changeCommand);
        EXPECT_EQ(std::tuple(host.props.poldpkno, host.props.poldtradeno, host.timerOn),
                  std::tuple(1, QString("T1"), false));
        EXPECT_EQ(host.tiles[1].border, pickedBorder);
        expectMessage("本桌不是空桌,無法執行換桌作業,請重新點選");
        touch(3, changeCommand);
        EXPECT_EQ(host.props.poldpkno, 1) << "a refused target keeps the first table";

        expectMessage("確定換桌至A2?", Answer::Yes);
        expectMessage("換桌完成!");
        touch(2, changeCommand);
        EXPECT_EQ(desks(), (QStringList{"T1:A2", "T1:A2", "T3:A3"}));
        EXPECT_EQ(stored(), (QStringList{"1 A1 - 0 0 0 0 0", "2 A2 用餐中 4 800 0 0 0", "3 A3 用餐中 2 100 0 0 0"}));
        EXPECT_EQ(db.lookUp(v().btableno, v().pkno == 2), "A9");
        EXPECT_EQ(db.lookUp(v().prncond, v().pkno == 2), 1);
        EXPECT_EQ(std::tuple(host.tiles[1].border, host.tiles[1].barWidth), std::tuple(noBorder, Decimal()));
        EXPECT_EQ(std::tuple(host.props.pcmdtype, host.props.poldpkno, host.timerOn), std::tuple(0, 0, true));
        clearAll();
    }
}

TEST_P(TableCommands, AFailedChangeOfTableLeavesEveryRowAsItWas)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        seatTables();
        // The write that gives A2 its new values fails. The orders must then still be at A1, so
        // both tables change together or not at all.
        failWrites(v(), "UPDATE", "NEW.tableno = 'A2'");
        const QStringList before = stored();
        touch(1, changeCommand);
        expectMessage("確定換桌至A2?", Answer::Yes);
        // Over the twins a general message takes the place of the database's own text.
        expectMessage(overSql ? "通道無法建立,請重新進入" : "injected");
        touch(2, changeCommand);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(desks(), (QStringList{"T1:A1", "T1:A1", "T3:A3"}));
        EXPECT_EQ(host.tiles[1].border, pickedBorder) << "the first table is not cleared";
        EXPECT_EQ(host.props.pcmdtype, 0);
        clearAll();
    }
}

TEST_P(TableCommands, ASplitAddsTablesAfterTheAreasLastKeyAndItsUndoTakesThemAway)
{
    constexpr setting::Switch compact{7, 350, '0'};
    site.settings().set(compact, true);
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        seatTables();
        // The area's last key is 7, so the new tables get 8 and 9 although the highest key among
        // the tables is 3. The area then holds 9.
        addArea(7);
        // The host has no layout to give yet, so the split is dropped with nothing written.
        expectMessage("放棄拆桌作業");
        touch(1, splitCommand);
        EXPECT_EQ(stored().size(), 3);

        host.splitLayout = splitLayout();
        expectMessage("A1拆桌作業完成!");
        touch(1, splitCommand);
        EXPECT_EQ(host.splits.back().tableNo, "A1");
        EXPECT_EQ(stored(), (QStringList{"1 A1 用餐中 4 800 2 1 0", "2 A2 - 0 0 0 0 0", "3 A3 用餐中 2 100 0 0 0",
                                         "8 A1-1 - 0 0 2 1 0", "9 A1-2 - 0 0 2 1 0"}));
        EXPECT_EQ(db.lookUp(tables().vxarea.imaxno, tables().vxarea.areano == "A"), 9);
        EXPECT_EQ(db.lookUp(v().line_no, v().pkno == 9), 5);
        // A1 moves to the left edge its layout part gives, 110; the undo puts its tile back at
        // 100.
        EXPECT_EQ(db.lookUp(v().actleft, v().pkno == 1), 110);
        EXPECT_EQ(db.lookUp(v().tbpamt, v().pkno == 9), 6);
        const TableTile& made = host.tiles.at(9);
        EXPECT_EQ(std::tuple(made.nameCaption, made.place.left, made.ptablebind, made.inpnoShown, made.inpno),
                  std::tuple(QString("A1-2"), Decimal(210), 2, false, QString("0人")));
        EXPECT_EQ(host.tiles[1].background, host.props.xusecolor);
        EXPECT_EQ(host.props.pcmdtype, 0);

        // Undoing waits for the main table and refuses while any of the group is seated.
        expectMessage("還原拆桌請點選主桌,請重新選擇");
        touch(9, splitCommand);
        EXPECT_EQ(std::tuple(host.props.pcmdtype, host.timerOn), std::tuple(4, false));
        expectMessage("本桌用餐中,無法取消拆桌作業,請重新選擇");
        touch(1, splitCommand);
        runSql(db, QString("UPDATE %1 SET nowcond = '' WHERE pkno = 1").arg(vxtable()));
        runSql(db, QString("UPDATE %1 SET nowcond = ? WHERE pkno = 8").arg(vxtable()), {"待結帳"});
        // The UPDATE above reaches only the stored row, so the tile is given the same condition by
        // hand.
        host.tiles[8].pnowcond = "待結帳";
        // The other tables of the group are checked after the Yes, so the question is followed by
        // a refusal that names A1-1.
        expectMessage("確定執行還原拆桌處理?", Answer::Yes);
        expectMessage("桌位A1-1待結帳無法取消拆桌!");
        touch(1, splitCommand);
        expectMessage("本桌待結帳,無法取消拆桌作業,請重新選擇");
        touch(8, splitCommand);
        EXPECT_EQ(stored().size(), 5) << "an unpaid bill keeps its table";

        // The main table's key is in mpkno for all three rows, so this frees the whole group at
        // once.
        runSql(db, QString("UPDATE %1 SET nowcond = '' WHERE mpkno = 1").arg(vxtable()));
        expectMessage("確定執行還原拆桌處理?", Answer::Yes);
        expectMessage("桌位併桌已取消完成!");
        touch(1, splitCommand);
        // The main table is no longer bound but keeps its own key 1 in mpkno.
        EXPECT_EQ(stored(), (QStringList{"1 A1 - 0 0 0 1 0", "2 A2 - 0 0 0 0 0", "3 A3 用餐中 2 100 0 0 0"}));
        EXPECT_FALSE(host.tiles.contains(8) || host.tiles.contains(9));
        EXPECT_EQ(std::tuple(host.tiles[1].nameCaption, host.tiles[1].inpno, host.tiles[1].place.left),
                  std::tuple(QString("A1桌A1"), QString("0人"), Decimal(100)));
        // A finished undo leaves the command set while the timer runs, where a finished split sets
        // it to 0.
        EXPECT_EQ(std::tuple(host.props.pcmdtype, host.timerOn), std::tuple(4, true));
        clearAll();
    }
}

TEST_P(TableCommands, AFailedSplitOrUndoLeavesEveryRowAndTileAsItWas)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        seatTables();
        addArea(7);
        host.splitLayout = splitLayout();
        const QString failed = overSql ? "通道無法建立,請重新進入" : "injected";
        // A1-1 is listed before the part that fails, so its row, the changes to A1 and the area's
        // last key must all be as before.
        failWrites(v(), "INSERT", "NEW.tableno = 'A1-2'");
        const QStringList before = stored();
        expectMessage(failed);
        touch(1, splitCommand);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(db.lookUp(tables().vxarea.imaxno, tables().vxarea.areano == "A"), 7);
        EXPECT_EQ(host.tiles.size(), 3u);

        // The second try gets keys 8 and 9, as the failed one left the area at 7.
        healWrites();
        expectMessage("A1拆桌作業完成!");
        touch(1, splitCommand);
        runSql(db, QString("UPDATE %1 SET nowcond = '' WHERE mpkno = 1").arg(vxtable()));
        // One refused delete undoes the whole step, and the tiles of both new tables stay on the
        // map.
        failWrites(v(), "DELETE", "OLD.pkno = 8");
        const QStringList split = stored();
        expectMessage("確定執行還原拆桌處理?", Answer::Yes);
        expectMessage(failed);
        touch(1, splitCommand);
        EXPECT_EQ(stored(), split);
        EXPECT_TRUE(host.tiles.contains(8) && host.tiles.contains(9));
        clearAll();
    }
}

TEST_P(TableCommands, AMergePicksItsMainTableAndTheTablesToJoinIt)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addTable(1, "A1", dining(4, 800));
        addTable(2, "A2");
        addTable(3, "A3", dining(2, 100));
        // A reserved table and one already bound are refused as the main table, while the dining
        // A1 is accepted below.
        addTable(4, "A4", {{v().nowcond, "保留中"}});
        addTable(5, "A5", {{v().tablebind, 1}});
        draw();
        expectMessage("本桌保留中無法執行併桌作業,請重新選擇");
        touch(4, mergeCommand);
        EXPECT_TRUE(host.timerOn);
        expectMessage("本桌已併桌,無法再執行併桌作業,請重新選擇");
        touch(5, mergeCommand);
        touch(1, mergeCommand);
        EXPECT_EQ(std::tuple(host.props.paddtableno, host.props.paddtablepk), std::tuple(QString("A1"), 1));
        expectMessage("本桌用餐中無法執行併桌作業,請重新選擇");
        // Dining does bar a table from joining in a merge. The refusal keeps A1 as the main table,
        // so the next touch can add A2.
        touch(3, mergeCommand);
        touch(2, mergeCommand);
        EXPECT_EQ(host.tiles[2].border, addedBorder);
        // A joined key is added behind a comma, hence the leading one. The main table's key is
        // held in paddtablepk instead.
        EXPECT_EQ(host.props.ppklist, ",2");

        // A settlement takes a dining table too.
        touch(3, settleCommand);
        EXPECT_EQ(host.props.ppklist, ",2,3");
        EXPECT_EQ(host.props.pcmdtype, settleCommand);
        EXPECT_FALSE(host.timerOn);
        EXPECT_EQ(stored()[1], "2 A2 - 0 0 0 0 0") << "the host merges";
        clearAll();
    }
}

} // namespace kesta::restaurant
