/*
 * Touches single tiles without a screen around them and checks the stored row, the tile, the
 * host's properties and the messages together. A touch goes by the command in `pcmdtype` and by
 * the tile as last drawn, so rows are added first, then drawn, then touched. Expected messages are
 * announced before the touch that raises them. Tests that loop over `overSql` repeat the same
 * steps on the local table and on its twin, and empty the shared host in between where they count
 * its orders.
 */
#include "table_fixture.h"

#include "controls/tiles/customer_displays.h"
#include "platform/files/dbf.h"

namespace kesta::restaurant {

class TableTiles : public TableTest {};
KESTA_ON_BOTH_ENGINES(TableTiles);

TEST_P(TableTiles, ShowGuestsAmountStateAndPace)
{
    constexpr setting::Amount service{7, 258, 5};
    constexpr setting::Switch withAmount{7, 340};
    struct Case {
        int guests, amount;
        QString state;
        bool shown;
        int percent, places;
        QString text;
    };
    // Service is added while the guests still dine: 1000 at 10 percent shows 1100, but a paid
    // table shows its 1000 unchanged. An amount of zero, or the setting switched off, leaves just
    // the guests.
    for (const Case& c : std::vector<Case>{{4, 1000, "用餐中", true, 10, 0, "4人$1100"},
                                           {4, 1000, "已結帳", true, 10, 0, "4人$1000"},
                                           {4, 1000, "用餐中", true, 0, 1, "4人$1000.0"},
                                           {4, 0, "用餐中", true, 10, 0, "4人"},
                                           {2, 999, "", false, 10, 0, "2人"}}) {
        site.settings().set(service, Decimal(c.percent));
        site.settings().set(withAmount, c.shown);
        site.settings().set(setting::amountDecimals, c.places);
        EXPECT_EQ(amountText(site, c.guests, Decimal(c.amount), c.state), c.text) << c.text.toStdString();
    }

    const TableMapProperties& p = host.props;
    // The last argument is the colour to fall back on: a state without a colour of its own gives
    // back the 99 it was passed.
    EXPECT_EQ(stateColour(p, "待結帳", 99), p.xusecolor);
    EXPECT_EQ(stateColour(p, "保留中", 99), p.xsavecolor);
    EXPECT_EQ(stateColour(p, "已結帳", 99), p.xpaycolor);
    EXPECT_EQ(stateColour(p, "清潔中", 99), 99);
    EXPECT_EQ(stateColour(p, "", 0), p.xemptycolor);

    // It is 10:30: an hour of a 75-minute allowance is 0.8, which warns only above it.
    constexpr setting::Number first{8, 358, 2}, second{8, 360, 2};
    struct Pace {
        QString intime;
        int allowance, firstAt, secondAt;
        Decimal width;
        bool first, second;
    };
    // The bar is elapsed time over allowance, as a share of the form's width: 60 of 75 minutes
    // gives 80 of 100, and 61 give 81.33, which passes the first warning. With thresholds of 70
    // and 79 the same 80 lights both. 12:30 lies ahead of 10:30, so a day is added: 1320 minutes
    // of 120 would be eleven widths, and the bar stops at 100. Without an allowance there is
    // nothing to divide by, and the bar keeps its 7.
    for (const Pace& c : std::vector<Pace>{{"09:30", 75, 0, 0, 80, false, false},
                                           {"09:29", 75, 0, 0, Decimal::fromScaled(8133, 2), true, false},
                                           {"09:30", 75, 70, 79, 80, true, true},
                                           {"12:30", 120, 90, 0, 100, true, false}, // opened before midnight
                                           {"09:00", 0, 0, 0, 7, false, false}}) {
        site.settings().set(first, c.firstAt);
        site.settings().set(second, c.secondAt);
        TableTile tile;
        tile.formWidth = Decimal(100);
        tile.barWidth = Decimal(7);
        applyTimeBar(site, tile, c.intime, c.allowance, true);
        EXPECT_EQ(std::tuple(tile.barWidth, tile.notelight, tile.notelight2, tile.prnlight),
                  std::tuple(c.width, c.first, c.second, true))
            << c.intime.toStdString();
    }
    // A blank opening time leaves the tile as it was, even though the last argument asks for the
    // light.
    TableTile tile;
    applyTimeBar(site, tile, " ", 60, true);
    EXPECT_FALSE(tile.prnlight) << "a free table keeps its lights";
}

TEST_P(TableTiles, OrderHoldsTheTableWhileTheFormIsOpenAndRedrawsTheTile)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addTable(1, "A1");
        addTable(2, "A2", {{v().nowcond, "保留中"}});
        draw();
        host.props.paddmode = true;
        QStringList during;
        // Runs inside the touch, between marking the row and freeing it, which is the one moment
        // when the mark can be seen.
        host.whileOrdering = [&](const OrderOpening&) {
            during = stored();
            // The order form seats the guests.
            runSql(db,
                   QString("UPDATE %1 SET nowcond = ?, intime = ?, inpeople = 3, tamount = 450 WHERE pkno = 1")
                       .arg(overSql ? "kd_vxtable" : "kd.vxtable"),
                   {"用餐中", "10:10"});
        };
        ASSERT_TRUE(touch(1, orderCommand));
        ASSERT_EQ(host.orders.size(), 1u);
        // "S01" is the staff code found for the logged-in "U1", and the last value is the
        // `paddmode` set above.
        EXPECT_EQ(host.orders[0], (OrderOpening{"A1", "10:30", "A", "S01", true}));
        EXPECT_EQ(during[0], "1 A1 - 0 0 0 0 1") << "marked while the form is open";
        EXPECT_EQ(stored()[0], "1 A1 用餐中 3 450 0 0 0") << "and free again after";
        EXPECT_EQ(db.lookUp(v().opuser, v().pkno == 1), "");
        const TableTile& tile = host.tiles[1];
        // The tile shows what the form wrote, so the touch reads the row again after the form
        // closes.
        EXPECT_EQ(std::tuple(tile.nowcond, tile.intime, tile.inpno, tile.background),
                  std::tuple(QString("用餐中"), QString("10:10"), QString("3人"), host.props.xusecolor));
        // Opened at 10:10 with 120 minutes allowed, 20 / 120 is cut to four places, not rounded:
        // 0.1666 * 90 = 14.994, where 0.1667 would give 15.003.
        EXPECT_EQ(tile.barWidth, Decimal::fromScaled(14994, 3)) << "0.1666 of a tile 90 wide";
        // The add mode lasts for one order; the touch switches it off.
        EXPECT_FALSE(host.props.paddmode);
        EXPECT_TRUE(host.timerOn);

        expectMessage("本桌保留中,無法執行點餐作業!");
        touch(2, orderCommand);
        EXPECT_FALSE(host.timerOn) << "a reserved table leaves the map standing";

        // Changed on the tile alone, while the row still says reserved: the refusal goes by what
        // the map shows.
        host.tiles[2].nowcond = "已結帳";
        for (const int command : {orderCommand, reserveCommand, changeCommand, splitCommand, mergeCommand}) {
            expectMessage("請先清桌後,再行點餐!");
            EXPECT_FALSE(touch(2, command));
        }
        // Clearing is the way out of the paid state, so it is the command that still gets through.
        EXPECT_TRUE(touch(2, clearCommand));
        EXPECT_EQ(host.orders.size(), 1u);

        // The host outlives the pass. An order left in its list would break the count of one in
        // the next pass, and a key left in the pick list would carry over too.
        runSql(db, overSql ? "DELETE FROM kd_vxtable" : "DELETE FROM kd.vxtable");
        host.orders.clear();
        host.props.ppklist.clear();
    }
}

TEST_P(TableTiles, AnOrderAtAMergedTableShowsItsOrderOnEveryTableOfTheMerge)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addTable(1, "A1", dining(6, 900, "10:00"));
        // Needs no condition because "A1" is still the sole row; run after the next two lines it
        // would bind "A3" as well.
        runSql(db, QString("UPDATE %1 SET tablebind = 1, prncond = 1").arg(overSql ? "kd_vxtable" : "kd.vxtable"));
        addTable(2, "A2", {{v().tablebind, 1}, {v().btableno, "A1"}});
        addTable(3, "A3");
        draw();
        // No form is played here, so the values that reach "A2" come from the row of "A1" as it
        // stands.
        touch(1, orderCommand);
        EXPECT_EQ(stored(), (QStringList{"1 A1 用餐中 6 900 1 0 0", "2 A2 用餐中 6 900 1 0 0", "3 A3 - 0 0 0 0 0"}));
        const TableTile& bound = host.tiles[2];
        // The bound tile takes the light and the time of "A1" too: 30 of 120 minutes is a quarter
        // of its 90, or 22.5.
        EXPECT_EQ(std::tuple(bound.nowcond, bound.intime, bound.inpno, bound.prnlight, bound.barWidth),
                  std::tuple(QString("用餐中"), QString("10:00"), QString("6人"), true, Decimal::fromScaled(225, 1)));
        EXPECT_EQ(host.tiles[3].nowcond, "");
        runSql(db, overSql ? "DELETE FROM kd_vxtable" : "DELETE FROM kd.vxtable");
    }
}

TEST_P(TableTiles, AnOperatorWhoIsNotKnownOrdersNothing)
{
    addTable(1, "A1");
    draw();
    // "U9" has no row in `usermark`, so no staff code can be found for the order.
    site.session().user = "U9";
    expectMessage("請輸入正確的資訊");
    touch(1, orderCommand);
    EXPECT_TRUE(host.orders.empty());
    EXPECT_TRUE(host.timerOn);

    // At the table's own keypad: the host's form where the setting says so, and a cancel orders nothing.
    constexpr setting::Switch hostKeypad{7, 323, '1'};
    site.settings().set(staffCodeAtTable, false);
    site.settings().set(hostKeypad, true);
    // Carries the user and a row with the shift; the touch takes the operator from the first and
    // the session's shift from the second.
    Result login{"U2", Row(Columns{possch.schno}), {}};
    login.row[possch.schno] = "PM";
    // Answers for the next two login forms in turn: the first logs in, the empty one cancels.
    host.logins = {login, std::nullopt};
    touch(1, orderCommand);
    EXPECT_EQ(host.orders.at(0).user, "U2");
    EXPECT_EQ(site.session().shift, "PM");
    expectMessage("請輸入正確的資訊");
    touch(1, orderCommand);
    // The cancelled touch opened the form as well; it stopped after it, not before.
    EXPECT_EQ(host.loginForms, (QStringList{"class3", "class3"}));
    EXPECT_EQ(host.orders.size(), 1u);
}

TEST_P(TableTiles, TwoStationsContendForOneTable)
{
    // Has a connection and a session of its own on the same data, so the two stations meet through
    // the stored mark and share nothing else.
    auto other = otherWorkstation();
    other->site.session().user = "U1";
    TestTableHost second(&other->db, folder.path());
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = second.props.psqlquery = overSql;
        addTable(1, "A1");
        draw();
        second.drawArea(other->site, "A");
        // The mark stores this run's id, not the user. Both stations are logged in as "U1", so the
        // user could not tell them apart.
        const QString first = site.session().runId;
        bool refused = false;
        // The second station touches while the first is still inside its order form and the row is
        // marked, so the clash needs no threads or timing.
        host.whileOrdering = [&](const OrderOpening&) {
            other->expectMessage("目前此桌" + first + "已在點餐中");
            second.props.pcmdtype = orderCommand;
            touchTable(other->site, second, 1);
            refused = second.orders.empty();
        };
        touch(1, orderCommand);
        EXPECT_TRUE(refused);
        // Taken off before the next touches: the hook would play the second station again, and it
        // refers to variables of this pass.
        host.whileOrdering = {};
        touchTable(other->site, second, 1);
        EXPECT_EQ(second.orders.size(), 1u) << "the table is free once the first station's form has closed";

        // A mark of this station's own lets it order and stays.
        runSql(db, QString("UPDATE %1 SET opmark = 1, opuser = ?").arg(overSql ? "kd_vxtable" : "kd.vxtable"), {first});
        // A mark with the station's own id does not stop it. As this touch did not set the mark,
        // it does not remove it either, so `opuser` still holds the id afterwards.
        touch(1, orderCommand);
        EXPECT_EQ(host.orders.size(), 2u);
        EXPECT_EQ(db.lookUp(v().opuser, v().pkno == 1), first);
        runSql(db, overSql ? "DELETE FROM kd_vxtable" : "DELETE FROM kd.vxtable");
        host.orders.clear();
        second.orders.clear();
    }
}

TEST_P(TableTiles, TheCheckoutLockSwitchesOnlyOnceTheOperatorHasPassed)
{
    host.props.psqlquery = true;
    addTable(1, "A1", dining(2, 300));
    draw();
    // Reads the stored column instead of the tile, to show whether the switch reached the
    // database.
    const auto lock = [&] { return db.lookUp(*twinDiningTables().paylock, v().pkno == 1).toInt(); };

    site.session().user = "U9";
    // A pending `lockText` turns the next touch into a switch of the lock. It is used up when the
    // operator passes, and kept when the operator is refused.
    host.lockText = lockCommand;
    host.props.paddlock = true;
    expectMessage("請輸入正確的資訊");
    touch(1, orderCommand);
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(host.lockText, lockCommand) << "the command waits for an operator";

    site.session().user = "U1";
    expectMessage("A1用餐結帳鎖定,目前無法再加點餐!");
    touch(1, orderCommand);
    EXPECT_EQ(lock(), 1);
    // Locking ends the touch: the table was just closed to further orders.
    EXPECT_TRUE(host.orders.empty());
    EXPECT_EQ(std::tuple(host.lockText, host.props.paddlock), std::tuple(QString(), false));

    // With no lock command pending, the touch meets the stored lock and is refused, yet it still
    // ends the add mode.
    host.props.paddlock = true;
    expectMessage("A1目前此桌用餐結帳鎖定,無法加點餐!");
    touch(1, orderCommand);
    EXPECT_FALSE(host.props.paddlock);

    // Unlocking orders in the same touch; another station that takes the table meanwhile keeps it.
    host.lockText = lockCommand;
    expectMessage("A1用餐結帳鎖定已解鎖,目前可再加點餐!");
    touch(1, orderCommand);
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(host.orders.size(), 1u);

    // Locks the table once more, so that the next touch has something to unlock.
    host.lockText = lockCommand;
    expectMessage("A1用餐結帳鎖定,目前無法再加點餐!");
    touch(1, orderCommand);
    host.lockText = lockCommand;
    // The message of the unlocking appears before the touch marks the row. Setting another
    // station's mark from inside it puts the change exactly in that gap.
    prompter.onOtherMessage = [&](const Message& message) {
        if (message.text.contains("已解鎖"))
            runSql(db, "UPDATE kd_vxtable SET opmark = 1, opuser = 'B'");
        return Answer::Ok;
    };
    expectMessage("目前此桌B已在點餐中");
    touch(1, orderCommand);
    EXPECT_EQ(host.orders.size(), 1u);
    // The refused touch leaves the other station's mark in place.
    EXPECT_EQ(db.lookUp(v().opuser, v().pkno == 1), "B");
}

TEST_P(TableTiles, AFailedMarkOrdersNothingAndAFailedTwinEndsTheTouch)
{
    for (const bool overSql : {false, true}) {
        host.props.psqlquery = overSql;
        addTable(1, "A1");
        draw();
        // Stops the one write that sets the mark; `v()` follows `psqlquery`, so each pass blocks
        // the table it is about to touch.
        failWrites(v(), "UPDATE", "NEW.opmark = 1");
        // The local table passes on the database's own error text, while the twin reports its
        // channel.
        expectMessage(overSql ? "通道無法建立,請重新進入" : "injected");
        touch(1, orderCommand);
        EXPECT_TRUE(host.orders.empty());
        EXPECT_EQ(stored(), QStringList{"1 A1 - 0 0 0 0 0"});
    }
    // `psqlquery` is still set from the last pass, so the touch now looks for a twin that is gone.
    // Unlike a failed mark, this makes it return false and stops the timer.
    runSql(db, GetParam() == Engine::Postgres ? "DROP TABLE kesta.kd_vxtable" : "DROP TABLE main.kd_vxtable");
    expectMessage("無法建立通道,請重新進入系統");
    EXPECT_FALSE(touch(1, orderCommand));
    EXPECT_FALSE(host.timerOn);
}

TEST_P(TableTiles, PickTablesToClearWithTheirMergedGroupAndToReserve)
{
    addTable(1, "A1", dining(4, 800));
    addTable(2, "A2", {{v().tablebind, 1}, {v().btableno, "A1"}});
    addTable(3, "A3", {{v().tablebind, 1}, {v().btableno, "A1"}});
    addTable(4, "A4");
    draw();
    // Marks the tile as head of a merge by hand. Its members are then found by the "A1" in their
    // `btableno`.
    host.tiles[1].ptablebind = 1;
    touch(4, clearCommand);
    touch(1, clearCommand);
    // Keys stand in the order they were picked, each after a comma: 4 by its own touch, then 1
    // with its group 2 and 3.
    EXPECT_EQ(host.props.ppklist, ",4,1,2,3");
    EXPECT_EQ(host.tiles[3].border, pickedBorder);
    expectMessage("本桌已選入,不必重覆選取");
    // Table 2 came in with its group and was not touched itself, but it counts as picked all the
    // same.
    touch(2, clearCommand);
    EXPECT_EQ(host.props.ppklist, ",4,1,2,3");
    EXPECT_FALSE(host.timerOn);

    host.props.ppklist.clear();
    touch(4, reserveCommand);
    // Reserving makes no check for repeats, so a second touch adds the key again.
    touch(4, reserveCommand);
    EXPECT_EQ(host.props.ppklist, ",4,4");
}

TEST_P(TableTiles, TheLayoutModePicksOneTileForTheEditor)
{
    // Font name and size share one column, parted by a comma.
    addTable(1, "A1", {{v().tbfont, "標楷體,14"}});
    addTable(2, "A2", {{v().tbcolor, 255}});
    draw();
    EXPECT_EQ(std::tuple(host.tiles[1].fontName, host.tiles[1].fontSize), std::tuple(QString("標楷體"), 14));
    // In this mode a touch picks the tile for editing, whatever command is set, and so the order
    // command below opens nothing.
    for (TableTile* tile : {&host.tiles[1], &host.tiles[2]})
        tile->prunmode = 1;
    touch(1, orderCommand);
    touch(2, orderCommand);
    // One tile is picked at a time: touching the second takes the border off the first.
    EXPECT_EQ(host.tiles[1].border, noBorder);
    EXPECT_EQ(host.tiles[2].border, layoutBorder);
    EXPECT_EQ(host.props.pprepkno, 2);
    EXPECT_EQ(host.boxes[3], Value(Decimal(255)));
    EXPECT_EQ(host.boxes[5], Value("A2"));
    // The left edge, which `addTable` sets to 100 times the key.
    EXPECT_EQ(host.boxes[8], Value(Decimal(200)));
    host.props.ptablemove = true;
    touch(1, orderCommand);
    EXPECT_EQ(host.props.pprepkno, 2) << "no picking while the editor moves tiles";
    EXPECT_TRUE(host.orders.empty());
}

TEST_P(TableTiles, AnOrderStartsTheSecondScreenWhileItsProgramIsNotRunning)
{
    constexpr setting::Mark secondScreen{3, 91};
    site.settings().set(secondScreen, '2');
    addTable(1, "A1");
    draw();
    touch(1, orderCommand);
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0], QStringList{"vxscreen2.Exe"});
    const QString path = folder.filePath(tiles::secondScreen::summaryFile);
    // The second screen gets its figures through this file in the host's folder, so the names and
    // the order of its fields are part of what is checked.
    const DbfTable summary = readDbf(path);
    QStringList fields;
    for (const DbfField& field : summary.fields)
        fields << field.name;
    EXPECT_EQ(fields, (QStringList{"datadate", "scr_line1", "scr_line2", "scr_line3", "itemcount", "tamount", "cashpay",
                                   "retcash", "autoexit"}));
    EXPECT_EQ(summary.records.at(0).at(summary.indexOf(u"autoexit")), Value(Decimal(1)));
    touch(1, orderCommand);
    EXPECT_EQ(desktop.started.size(), 1u) << "it runs";
}

} // namespace kesta::restaurant
