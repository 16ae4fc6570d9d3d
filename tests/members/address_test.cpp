/*
 * Drives the address screens through a simulated clerk and compares the stored address tree with
 * full expected listings. The fixture writes small DBF tables into the site folder and imports
 * them, so a test starts from a known tree, and tree() reads it back as text in serial order.
 * Cities, districts and roads form three levels linked by fatherno. The tests cover building the
 * tree from the national table, refused and cancelled imports, editing by hand, and composing an
 * address from picks.
 */
#include "members/member_desk.h"
#include "members/rules/address_tree.h"
#include "platform/files/dbf.h"

#include <QFileInfo>

namespace kesta {
namespace {

using testing::ElementsAre;

class Addresses : public MemberDesk {
protected:
    /// A table of text fields; the first line names them, and '|' parts the fields of each line.
    QString writeTable(const QString& name, const QStringList& lines)
    {
        // A deque leaves its elements in place as it grows, so columns taken from emplace_back
        // stay valid; a vector could move them.
        std::deque<Column> fields;
        Columns columns;
        for (const QString& field : lines[0].split(u'|'))
            columns.push_back(fields.emplace_back(nullptr, field, ColumnType::Text, 40, 0));
        Rows rows(columns);
        for (const QString& line : lines.mid(1)) {
            Row& row = rows.add();
            // Empty parts survive the split: 100001||台北市|100|0| gives six values, the second and
            // last empty. A line may not have more parts than the first line has names, because
            // index is unchecked.
            for (int index = 0; const QString& value : line.split(u'|'))
                row.set(*columns[index++], value);
        }
        writeDbf(site.folder().resolve(name), rows);
        return site.folder().resolve(name);
    }

    void plant(const QStringList& nodes)
    {
        const QString file = writeTable("tree.dbf", QStringList{"serno|fatherno|name|areano|type|scoop"} + nodes);
        // A failed ASSERT returns from plant only; the calling test carries on.
        ASSERT_FALSE(importAddressTree(db, file).refused());
    }

    void plantSmallTree()
    {
        plant({"100001||台北市|100|0|", "100002||宜蘭縣|260|0|", "200001|100001|大安區|106|0|",
               "300001|200001|仁愛路|10657|1|單全", "300002|200001|安和路|106|1|"});
    }

    QStringList tree()
    {
        QStringList nodes;
        for (const Row& node : db.rows(from(addr).orderBy({addr.serno}))) {
            QStringList values;
            for (const ColumnRef& column : addr.columns())
                values << node.value(*column).toString();
            nodes << values.join(u'|');
        }
        return nodes;
    }

    Clerk& pickIn(const QString& box, const QString& name) { return clerk.goTo(box).key(Qt::Key_F2).pick(name); }

    const QString nationalFields = "zipcode|city|area|road|scoop|zip3a";
};
KESTA_ON_BOTH_ENGINES(Addresses);

TEST_P(Addresses, TheNationalTableIsFoldedIntoATreeThatReplacesTheOldOne)
{
    plant({"100009||舊縣市|999|0|"});
    writeTable("rall1.dbf",
               {nationalFields, "26041|宜蘭縣|宜蘭市|中山路|全|260", "11008|台北市|信義區|一二三四五六七八九路|全|110",
                "10657|台北市|大安區|仁愛路| 單　 1號以上|106", "10658|台北市|大安區|仁愛路|雙全|106"});

    clerk.open("addredit").press("地址轉檔").press("地址轉檔").acknowledge("地址轉檔處理完成");
    clerk.press("匯入地址").press("匯入資料").acknowledge("匯入資料成功");

    EXPECT_EQ(clerk.screenId(), "");
    EXPECT_THAT(tree(), ElementsAre("100001||台北市|110|0|", "100002||宜蘭縣|260|0|", "200001|100001|大安區|106|0|",
                                    "200002|100001|信義區|110|0|", "200003|100002|宜蘭市|260|0|",
                                    "300001|200003|中山路|26041|1|全", "300002|200002|一二三四五六七八|11008|1|全",
                                    "300003|200001|仁愛路|10657|1|單 1號以上", "300004|200001|仁愛路|10658|1|雙全"));
}

TEST_P(Addresses, AWrongFileOrAnImportGivenUpChangesNothing)
{
    plantSmallTree();
    const QStringList before = tree();
    const QString wrong = writeTable("wrong.dbf", {"serno|name|city", "1|2|3"});
    const QString tooLong = writeTable("long.dbf", {nationalFields, "10001|四個字縣|某區|某路||100"});
    const QString target = site.folder().resolve("oaddr.dbf");

    EXPECT_EQ(buildAddressTree(wrong, target).message(), "W所選擇的匯入檔格式不正確，請確認");
    EXPECT_EQ(buildAddressTree(tooLong, target).message(), "D錯誤");
    EXPECT_FALSE(QFileInfo::exists(target));

    clerk.open("addredit").press("匯入地址").press("匯入資料").acknowledge("找不到檔案");
    clerk.type("全省地址資料檔", wrong).press("匯入資料").acknowledge("格式不正確").press("quitbtn");
    EXPECT_EQ(clerk.screenId(), "addredit");
    // The file is the valid one already planted, so only the exception from the progress callback
    // stops this import. Rows it had removed or added by then must be restored.
    const Progress givenUp([](qint64, qint64) { throw Cancelled(); });
    EXPECT_THROW((void)importAddressTree(db, site.folder().resolve("tree.dbf"), givenUp), Cancelled);
    EXPECT_EQ(tree(), before);
}

TEST_P(Addresses, TheEditorWritesTickedRowsUnderTheParentThatIsListed)
{
    plantSmallTree();
    clerk.open("addredit");
    EXPECT_FALSE(clerk.isUsable("存檔"));
    pickIn("縣市", "台北市");
    pickIn("鄉鎮市區", "大安區").press("代入資料");
    // Row 1 is changed but not ticked, so 安和路 must survive. Rows 2 and 3 lie below the two listed
    // roads and become new nodes, 300003 and 300004.
    clerk.typeCell(0, "名稱", "仁愛路一段").typeCell(0, "更新", "V").typeCell(1, "名稱", "沒有勾選");
    clerk.typeCell(2, "名稱", "新生南路")
        .typeCell(2, "更新", "V")
        .typeCell(3, "名稱", "瑞安街")
        .typeCell(3, "更新", "V");
    // Picking another city clears the district but not the listed rows. Saving must still file
    // them under 200001, the parent they were loaded for.
    pickIn("縣市", "宜蘭縣");
    EXPECT_EQ(clerk.text("鄉鎮市區"), "");
    clerk.press("存檔").answer("存檔完成", Answer::Yes);

    clerk.type("縣市", "").press("代入資料");
    EXPECT_THAT(clerk.column("名稱"), ElementsAre("台北市", "宜蘭縣"));
    // A city without districts reports no data, yet its empty list still accepts a first child.
    pickIn("縣市", "宜蘭縣").press("代入資料").acknowledge("無此期間資料");
    clerk.typeCell(0, "名稱", "羅東鎮").typeCell(0, "更新", "V").press("存檔").answer("存檔完成", Answer::No);

    EXPECT_THAT(tree(),
                ElementsAre("100001||台北市|100|0|", "100002||宜蘭縣|260|0|", "200001|100001|大安區|106|0|",
                            "200002|100002|羅東鎮|||", "300001|200001|仁愛路一段|10657|1|單全",
                            "300002|200001|安和路|106|1|", "300003|200001|新生南路||1|", "300004|200001|瑞安街||1|"));

    site.settings().set(setting::loginRequired, true);
    site.session().rights.set({10, 9}, Rights("1110111111"));
    clerk.open("addredit", {.cell = {10, 9}});
    EXPECT_FALSE(clerk.isShown("存檔") || clerk.isShown("匯入地址"));
}

TEST_P(Addresses, AnAddressIsComposedFromPicksAndKeysAndAppendedToItsField)
{
    plantSmallTree();
    clerk.open("sales").press("新增").press("saddr_address");
    clerk.press("縣市").pick("台北市").press("鄉鎮市區").pick("大安區").press("路村街").pick("安和路");
    clerk.press("二").press("段").keys("1 ").press("號").press("確定");
    EXPECT_EQ(clerk.text("地址"), "106  台北市大安區安和路二段1號");

    // The 之 typed before quitbtn is dropped; only the confirmed 5樓 is added to the text already in
    // the field.
    clerk.press("saddr_address")
        .press("之")
        .press("quitbtn")
        .press("saddr_address")
        .press("5")
        .press("樓")
        .press("確定");
    EXPECT_EQ(clerk.text("地址"), "106  台北市大安區安和路二段1號5樓");
}

} // namespace
} // namespace kesta
