/*
 * Works the master data screens as a clerk would and checks what reaches the database, the files
 * and the label printers. The fixture holds one Clerk, and its helpers write files into the site's
 * folder, start an import, list the stored goods and print labels. Imports run through the screen
 * except where importmap is called directly to measure its memory. Driver calls for labels are
 * recorded in desktop, and the tests compare them in order with the expected ones.
 */
#include "framework/library/menus.h"
#include "masterdata/rules/importmap.h"
#include "masterdata/screens/masterdata_screens.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/sheet_reader.h"
#include "platform/files/xlsx_writer.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/main/peak_memory.h"

#include <QColorDialog>

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MasterData : public SiteTest {
protected:
    // Gives back the name as it was passed, so the call can stand where a file name is typed. The
    // name may hold a folder, as prg/plabelset.js does.
    QString file(const QString& name, const QByteArray& contents)
    {
        writeFile(site.folder().resolve(name), contents);
        return name;
    }
    /// Opens the import with the columns code, name, price and date.
    void openImport()
    {
        // The key stands on row 0, and rows 2 and 3 stay blank. A blank row takes no column of the
        // file: the price on row 4 is read from the third column and the date on row 5 from the
        // fourth.
        clerk.open("goodsin")
            .typeCell(1, "欄位名稱", "GoodName")
            .typeCell(4, "欄位名稱", "listprice")
            .typeCell(5, "欄位名稱", "datadate");
    }
    // Returns the clerk with the result still on the screen, so the caller chains the message it
    // expects.
    Clerk& import(const QString& kind, const QString& name)
    {
        return clerk.choose("標準型態", kind).type("匯入檔案名稱", name).press("匯入");
    }
    // Sorted by code, each as code|name|price|date. An item with nothing but its code reads
    // "G2||0|", as the price is a number and the date stays empty.
    QStringList storedGoods()
    {
        QStringList lines;
        for (const Row& item : db.rows(from(goods).orderBy({goods.goodno})))
            lines << QStringList{item[goods.goodno], item[goods.goodname], item[goods.listprice].toString(),
                                 item[goods.datadate].toIso()}
                         .join('|');
        return lines;
    }
    // Sets the output before pressing, so one open label screen can serve one printer after the
    // other.
    Clerk& printLabels(LabelOutput output)
    {
        site.settings().set(setting::labelOutput, output);
        return clerk.press("條碼列印").press("確定");
    }

    Clerk clerk{*this, {addMasterDataScreens}};
};
KESTA_ON_BOTH_ENGINES(MasterData);

TEST_P(MasterData, GoodsAreEnteredFromATemplateFoundAndListed)
{
    // What a cancelled chooser must not be taken for.
    addRow(goodscap, {{goodscap.exno, ""}, {goodscap.udfcap1, "空白範例"}});
    // The two kinds have to be stored first, since the template and the goods below choose their
    // kind from them.
    clerk.open("kind").press("修改").enter({"泳具", "飲品"}).press("存檔").acknowledge("存檔完畢").press("離開");
    clerk.open("goodscap")
        .press("新增")
        .type("範例代號", "T1")
        .choose("品項類別", "泳具")
        .type("udfcap2", "顏色")
        .type("udffld2", "藍");
    clerk.press("存檔").answer("是否繼續", Answer::No).press("離開");

    clerk.open("goodsm")
        .press("新增")
        .enter({"G1", "泳帽"})
        .choose("類別", "泳具")
        .type("標準售價", "180")
        .type("udfcap1", "舊欄位");
    // The chooser is opened and left without a pick. The blank template must not be applied then,
    // so the caption typed before stays.
    clerk.press("專屬資料代入").press("確定").press("離開");
    EXPECT_EQ(clerk.text("udfcap1"), "舊欄位");
    // Only T1 has a caption with 顏. Picking it replaces the whole set, the empty fields included,
    // which is why udfcap1 is found blank after saving.
    clerk.press("專屬資料代入").type("欄位名稱", "顏").press("確定").pick("T1");
    // The path has 1 + 60 + 4 = 65 characters. It is refused as too long and the photo field stays
    // empty, as the stored row shows.
    prompter.expectFileChoice("/" + QString(60, u'x') + ".jpg");
    clerk.press("photopath_choose").acknowledge("照片路徑超過");
    // Yes goes straight on to another new item, so G2 is entered without pressing 新增; No ends the
    // entering.
    clerk.press("存檔")
        .answer("是否繼續", Answer::Yes)
        .enter({"G2", "礦泉水"})
        .press("存檔")
        .answer("是否繼續", Answer::No);
    const Row cap = *db.find(goods.goodno, "G1");
    EXPECT_THAT((QStringList{cap[goods.udfcap1], cap[goods.udfcap2], cap[goods.udffld2], cap[goods.photopath]}),
                ElementsAre("", "顏色", "藍", ""));

    clerk.press("查詢").type("品項名稱", "帽").press("確定");
    EXPECT_EQ(clerk.text("品項代號"), "G1");

    CapturedOutput output;
    clerk.press("列印").choose("品項類別", "泳具");
    for (const char* type : {"一般表格", "規格表", "包裝表", "圖片表", "單價表", "成本表", "圖片表(含成本)"})
        clerk.choose("報表類型", type).press("印表列印");
    // Seven report types with the item once in each. The choice of 泳具 keeps out 礦泉水, which was
    // given no kind.
    EXPECT_EQ(output.text().count("泳帽"), 7);
    EXPECT_FALSE(output.text().contains("礦泉水"));
    clerk.choose("租借狀況", "已借").press("螢幕預視").acknowledge("無此資料");
}

TEST_P(MasterData, MemberKindsKeepDuplicatesAndTheirColours)
{
    addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ckindno, "學生"}});
    // Opens the colour dialog from the first row and runs answer while it is in front. The cast
    // relies on F2 in this column opening a QColorDialog.
    const auto pick = [this](const std::function<void(QColorDialog&)>& answer) {
        clerk.goToCell(0, "色號").key(Qt::Key_F2).run([&] { answer(static_cast<QColorDialog&>(clerk.front())); });
    };
    clerk.open("ckind").press("修改").typeCell(0, "客戶會員類別", "學生").typeCell(1, "客戶會員類別", "學生");
    // The third row gets a colour but no kind, so it is not stored: two rows are counted, both 學生.
    clerk.typeCell(2, "色號", "5").press("存檔").acknowledge("存檔完畢");
    EXPECT_EQ(db.count(from(ckind)), 2);
    clerk.press("修改");
    pick([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(1, 2, 3));
        dialog.accept();
    });
    pick([](QColorDialog& dialog) {
        dialog.setCurrentColor(Qt::red);
        dialog.reject();
    });
    // Emptying the kind removes the row at the next save. The member's own 學生 is untouched, as the
    // last check shows.
    clerk.typeCell(1, "客戶會員類別", "").press("存檔").acknowledge("存檔完畢");
    ASSERT_EQ(db.count(from(ckind)), 1);
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. The red of the second dialog was
    // rejected and leaves no trace.
    EXPECT_EQ(db.lookUp(ckind.rgbno, ckind.ckindno == "學生"), 197121);
    EXPECT_EQ(db.lookUp(ctm.ckindno, ctm.ctmno == "M1"), "學生");
}

TEST_P(MasterData, DepartmentsHaveABarOfTheirOwnAndGoodsKeepTheirRightsEverywhere)
{
    EXPECT_EQ(cellOfScreen("dept"), (MenuCell{4, 16}));
    clerk.open("dept", {.cell = {4, 16}}).press("修改").enter({"01", "會務部"}).press("存檔").acknowledge("存檔完畢");
    EXPECT_EQ(db.lookUp(dept.deptname, dept.deptno == "01"), "會務部");
    clerk.press("離開");

    site.settings().set(setting::loginRequired, true);
    // The 0 in fifth place takes away deleting and leaves editing.
    site.session().rights.set({4, 6}, Rights("1111011111"));
    // Opened without a menu cell, the screen still goes by the rights stored for cell 4, 6.
    clerk.open("goodsm");
    EXPECT_TRUE(clerk.isShown("修改"));
    EXPECT_FALSE(clerk.isShown("刪除"));
}

TEST_P(MasterData, StaffAreEnteredAndFoundByTheirLookups)
{
    clerk.open("sales").press("新增").press("存檔").acknowledge("廠商代號無法為空白");
    clerk.type("業務代號", "S1").type("業務名稱", "王大明").type("電        話", "02-27001234");
    // The second S1 is refused as soon as the code is typed, before any save.
    clerk.press("存檔").answer("是否繼續", Answer::Yes).type("業務代號", "S1").acknowledge("此編號已存在檔內");
    clerk.type("業務代號", "S2").type("業務名稱", "林小華").type("電        話", "09-12345678");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    // Neither date was typed: a new member of staff starts today and has no leaving date.
    EXPECT_EQ(db.count(from(sales).where(sales.startdate == site.today() && sales.leftdate == Date())), 2);

    // One match brings up the record at once, while the search without conditions below finds two
    // and lists them to pick from.
    clerk.press("查詢").type("電      話", "02").press("確定");
    EXPECT_EQ(clerk.text("業務代號"), "S1");
    clerk.press("查詢").press("確定");
    EXPECT_THAT(clerk.column("業務代號"), ElementsAre("S1", "S2"));
    clerk.pick("S2");
    EXPECT_EQ(clerk.text("業務名稱"), "林小華");
    clerk.press("browbtn").choose("排序欄位", "業務名稱").pick("王大明");
    EXPECT_EQ(clerk.text("業務代號"), "S1");

    clerk.press("調整");
    EXPECT_EQ(clerk.front().windowTitle(), "員工資料調整劃面");
}

TEST_P(MasterData, PhrasesKeepTheirNumbersAndServeTheirFields)
{
    clerk.open("phrase")
        .press("新增")
        .enter({"品項名稱", "", "限量", "", "特價", ""})
        .press("存檔")
        .answer("是否繼續", Answer::No);
    // Row 0 is emptied and row 2 filled. The first phrase goes, and the others keep the numbers 2
    // and 3 without closing up.
    clerk.press("修改")
        .typeCell(0, "片語內容", "")
        .typeCell(2, "片語內容", "新品")
        .press("存檔")
        .answer("是否繼續", Answer::No);
    EXPECT_THAT(clerk.column("片語內容"), ElementsAre("特價", "新品"));
    EXPECT_THAT(clerk.column("序號"), ElementsAre("2", "3"));

    // With this setting F2 offers the phrases of the field, and the picked one is added behind
    // what was typed: 泳帽 becomes 泳帽特價.
    site.settings().set(setting::phrasePick, '1');
    clerk.press("離開").open("goodsm").press("新增").goTo("品項名稱").keys("泳帽").key(Qt::Key_F2).pick("特價");
    EXPECT_EQ(clerk.text("品項名稱"), "泳帽特價");
    // A phrase serves the field it was entered for, so the list is empty in another field.
    clerk.goTo("品項規格").key(Qt::Key_F2);
    EXPECT_TRUE(clerk.column("片語內容").isEmpty());
}

TEST_P(MasterData, GoodsAreImportedFromEachKindOfFile)
{
    openImport();
    // These widths cut the records of the text file below. In Big5 the second byte of 許, 功 and 蓋
    // is that of a backslash, so the name would suffer if one were read as an escape. The empty
    // line is skipped, and the record that ends after G2 is still stored.
    EXPECT_EQ(clerk.column("長度").mid(0, 6).join(' '), "20 40   14 8");
    import("TXT", file("a.txt", toBig5(padRight("G1", 20) + padRight("許功蓋", 40) + padLeft("12.5", 14) +
                                       "20260102\r\n\r\nG2\r\n")));
    clerk.acknowledge("新增 2 筆");
    EXPECT_THAT(storedGoods(), ElementsAre("G1|許功蓋|12.5|2026-01-02", "G2||0|"));

    import("CSV", file("b.csv", "no,name\nG2,\"堃,甲\",1,115/3/4\nG3,先,2,\nG3,後,3,2026/5/6\n"))
        .acknowledge("新增 1 筆,取代 1 筆");
    // The year 115 is of the Republic of China calendar: 115 + 1911 = 2026. G3 stands twice in the
    // file; the later line wins and the two count as one addition, while G2 is the one replaced.
    EXPECT_THAT(storedGoods(), ElementsAre("G1|許功蓋|12.5|2026-01-02", "G2|堃,甲|1|2026-03-04", "G3|後|3|2026-05-06"));
    import("CSV", file("d.csv", toBig5(QString("代號,名稱\r\nG5,\"許功蓋") + QString(20, u'長') + "\",5,\r\n")))
        .acknowledge("新增 1 筆");
    // The field is 40 wide and a Chinese character takes 2, so 20 of the 23 characters are kept:
    // the first 3 and 17 of the 20 that follow.
    EXPECT_EQ(storedGoods().last(), "G5|許功蓋" + QString(17, u'長') + "|5|");

    XlsxWriter book;
    // row moves on in the second write of each pass, so a code and its price share a row.
    for (int row = 0; const char* code : {"G1", "G4"}) {
        book.write(row, 0, code);
        book.write(row++, 2, 99);
    }
    book.save(site.folder().resolve("c.xlsx"));
    // With 忽略 an item that is already stored keeps its values: G1 stays at 12.5 although the
    // workbook says 99, and G4 alone is added.
    clerk.choose("重新更新方式", "忽略");
    import("XLS", "c.xlsx").acknowledge("新增 1 筆,取代 0 筆");
    EXPECT_THAT(storedGoods(), testing::IsSupersetOf({"G1|許功蓋|12.5|2026-01-02", "G4||99|"}));
    // An older workbook, whose first row names its columns.
    import("XLS", file("e.xls", readFile(OLD_WORKBOOK))).acknowledge("新增 2 筆,取代 0 筆");
    EXPECT_THAT(storedGoods(), testing::IsSupersetOf({"007|許功蓋堃|1200.55|2026-12-26", "A2||-3|1970-01-02"}));
}

TEST_P(MasterData, ABadFileNamesItsFaultAndChangesNothing)
{
    openImport();
    import("CSV", file("a.csv", "head\nG1,好,1,\nG2,壞,abc,\n")).acknowledge("abc");
    EXPECT_TRUE(prompter.messages.back().text.contains("a.csv") && prompter.messages.back().text.contains("3"));
    import("CSV", file("b.csv", "head\nG1,好,123456789012345,\n")).acknowledge("超過欄位寬度");
    import("CSV", file("c.csv", "head\nG1,好,1,2026/2/30\n")).acknowledge("不是日期");
    import("XLS", file("d.xls", "\xd0\xcf\x11\xe0 damaged")).acknowledge("d.xls");
    import("CSV", file("f.csv", "head\nG1,好,1,\n" + QByteArray(16'384, ','))).acknowledge("第 3 行：超過 16384 欄");
    import("CSV", "missing.csv").acknowledge("missing.csv：檔案不存在");
    // The system's refusal in the program's words: a file where the path has a folder.
    import("CSV", "a.csv/g.csv").acknowledge("a.csv/g.csv：路徑中有一段不是資料夾");
    import("TXT", "a.csv").acknowledge("型態不一致");
    // Given up after the first record is written.
    prompter.onProgress = [](qint64 done, qint64) {
        if (done == 1)
            throw Cancelled();
    };
    import("CSV", file("e.csv", "head\nG1,好,1,\nG2,也好,2,\n"));
    // Without this the imports that follow would be cancelled as well.
    prompter.onProgress = {};
    // A name that is no field of the goods is refused when typed. GOODNO is accepted in the cell,
    // but it repeats the key of row 0 whatever its case, and the import refuses that.
    clerk.typeCell(2, "欄位名稱", "nothing").acknowledge("貨品基本資料無此欄位").enter({"GOODNO"});
    import("CSV", "a.csv").acknowledge("已有重複，請檢查GOODNO");
    // Covers the cancelled run too: its first record had been written by then, so an import that
    // does not finish is taken back as a whole.
    EXPECT_TRUE(storedGoods().isEmpty());
}

TEST_P(MasterData, ARefusedImportSaysWhereAndGoesBackToTheFileBox)
{
    // A stray cell at the last column of each row: the blank cells before it count towards the bound.
    XlsxWriter wide;
    // A row counts 16,384 cells. After 1,220 rows that is 19,988,480, and row 1,221 brings it to
    // 20,004,864, past the 20 million.
    for (int row = 0; row < 1'300; ++row)
        wide.write(row, sheetBounds::mostColumns - 1, "x");
    wide.save(site.folder().resolve("wide.xlsx"));
    openImport();
    clerk.choose("標準型態", "XLS").type("匯入檔案名稱", "wide.xlsx");
    // The import is a key away from the file box, past the field map.
    clerk.goTo("匯入檔案名稱")
        .key(Qt::Key_I, Qt::AltModifier)
        .acknowledge("wide.xlsx：到第 1221 列 XFD 欄已超過 2000 萬個儲存格");
    EXPECT_EQ(clerk.focused(), "filename");

    clerk.choose("標準型態", "CSV").type("匯入檔案名稱", file("a.csv", "head\nG1,好,1,\nG2,壞,abc,\n"));
    // The shortcut also works from inside the field map, and after the refusal the focus still
    // goes to the file box, where the next name is typed.
    clerk.goToCell(3, "欄位名稱").key(Qt::Key_I, Qt::AltModifier).acknowledge("a.csv 第 3 行");
    EXPECT_EQ(clerk.focused(), "filename");
    clerk.type("匯入檔案名稱", file("b.csv", "head\nG1,好,1,\n"))
        .key(Qt::Key_I, Qt::AltModifier)
        .acknowledge("新增 1 筆");
    EXPECT_THAT(storedGoods(), ElementsAre("G1|好|1|"));
}

TEST_P(MasterData, AnImportAtItsBoundsHoldsAFewLinesAndNotTheFile)
{
    constexpr qint64 megabyte = 1 << 20;
    // Repeats the lines to just under the bound on a file's size. The one repetition held back
    // leaves room for the heading and the first record.
    const auto nearlyFilling = [](const QByteArray& lines) {
        return lines.repeated(sheetBounds::mostFileBytes / lines.size() - 1);
    };
    // A code and 15,999 further cells on each of 1,249 lines make 19,984,000 cells, just inside
    // the bound of 20 million.
    const auto wide = [] {
        QByteArray file = "head\n";
        for (int line = 1; line < 1'250; ++line)
            file += "M" + QByteArray::number(line) + QByteArray(",x").repeated(15'999) + "\n";
        return file;
    };
    // Lines without a code are read and passed over, so that millions of them cost no writes.
    const QString uncoded = "沒有代號的會員資料，" + QString(10, u'略');
    const struct {
        const char* name;
        ImportFile::Kind kind;
        // A function, so that a file is built when its case comes up and released once written.
        // Finished contents would keep all three files in memory while the peak is measured.
        std::function<QByteArray()> contents;
        int added;
        const char* nameOfM1;
    } cases[]{
        // As many lines as the file may weigh, or as many cells as it may hold.
        {"lines.csv", ImportFile::Csv,
         [&] { return "head\nM1,王小明\n" + nearlyFilling(QString("," + uncoded + "\n").toUtf8()); }, 1, "王小明"},
        {"cells.csv", ImportFile::Csv, wide, 1'249, "x"},
        {"lines.txt", ImportFile::FixedWidth,
         [&] {
             return toBig5(u"M1        王小明\r\n") +
                    nearlyFilling(toBig5(padRight("", 10) + padRight(uncoded, 200) + "\r\n"));
         },
         1, "王小明"},
    };
    for (const auto& [name, kind, contents, added, nameOfM1] : cases) {
        SCOPED_TRACE(name);
        const ImportOrder order{.key = ctm.ctmno,
                                .names = {"ctmname"},
                                .path = site.folder().resolve(file(name, contents())),
                                .kind = kind,
                                .skipsBlankKeys = true};
        std::optional<Outcome<ImportCounts>> counts;
        // The growth may come back empty, and then only the counts and the name are checked.
        const auto peak = peakGrowthOf([&] { counts = importmap(db, order); });
        ASSERT_FALSE(counts->refused()) << counts->refusal().message.toStdString();
        EXPECT_EQ((*counts)->added, added);
        EXPECT_EQ(db.lookUp(ctm.ctmname, ctm.ctmno == "M1"), nameOfM1);
        // Far less than the file, let alone its text or its records.
        if (peak)
            EXPECT_LT(*peak, peakAllowedFor(64 * megabyte));
        // Empties the members, so that M1 is an addition again in the next case and its count
        // holds.
        Transaction tx(db);
        tx.remove(ctm, {});
        tx.commit();
    }
}

TEST_P(MasterData, MemberImportSkipsBlankCodesAndNeedsTheEditRight)
{
    file("m.csv", "head\nM1,王小明\n,沒有代號\n");
    site.settings().set(setting::loginRequired, true);
    // The 0 in fourth place takes away the right to edit, and the import is refused although the
    // screen opens.
    site.session().rights.set({7, 1}, Rights("1110111111"));
    clerk.open("ctmind", {.cell = {7, 1}});
    import("CSV", "m.csv").acknowledge("權限不足").press("離開");
    site.session().rights.clear();
    clerk.open("ctmind", {.cell = {7, 1}}).typeCell(1, "欄位名稱", "ctmname");
    // This file was never written. The message names it and the focus returns to the file box, as
    // on the goods import.
    clerk.choose("標準型態", "CSV").type("匯入檔案名稱", "n.csv").key(Qt::Key_I, Qt::AltModifier).acknowledge("n.csv");
    EXPECT_EQ(clerk.focused(), "filename");
    // The record without a code is passed over and counted in the message; it does not stop the
    // import.
    clerk.type("匯入檔案名稱", "m.csv").key(Qt::Key_I, Qt::AltModifier).acknowledge("略過無代號的 1 筆");
    EXPECT_EQ(db.rows(from(ctm)).size(), 1);
    EXPECT_EQ(db.lookUp(ctm.ctmname, ctm.ctmno == "M1"), "王小明");
}

// A removed member's slips keep her code, which the import may give to a new member: the slips' list by member name
// then orders them by the new name, as it shows it, in the members' file and in the others.
TEST_P(MasterData, AMemberImportedUnderACodeThatSlipsCarryNamesThem)
{
    {
        // Another desk, so that this one's connection has written no member before the import.
        const auto desk = otherWorkstation();
        desk->addRow(ctm, {{ctm.ctmno, "B"}, {ctm.ctmname, "丁大"}});
        desk->addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "陳舊"}});
        for (const auto& [number, code] : {std::pair{"1", "M1"}, {"2", "B"}}) {
            desk->addRow(charge, {{charge.tradeno, QString("C") + number}, {charge.ctmno, code}});
            desk->addRow(borrow, {{borrow.tradeno, QString("R") + number}, {borrow.ctmno, code}});
        }
        // The member goes while C1 and R1 keep her code, which the import below hands to a new
        // member.
        Transaction tx(desk->db);
        tx.remove(ctm, ctm.ctmno == "M1");
        tx.commit();
    }
    // Lists the slips of either table as number:name in the order of the name, which is looked up
    // in ctm through the slip's code.
    const auto byName = [&](const TextColumn& number, const TextColumn& code) {
        QStringList shown;
        for (const Row& row :
             db.rows(from(*number.table()).lookUp({ctm.ctmname}, ctm.ctmno == code).orderBy({ctm.ctmname})))
            shown << row[number] + u':' + row[ctm.ctmname];
        return shown.join(u' ');
    };
    // No member has M1 at this point, so C1 shows an empty name and sorts first.
    EXPECT_EQ(byName(charge.tradeno, charge.ctmno), "C1: C2:丁大");

    file("m.csv", "head\nM1,王小明\n");
    clerk.open("ctmind", {.cell = {7, 1}}).typeCell(1, "欄位名稱", "ctmname");
    import("CSV", "m.csv").acknowledge("新增 1 筆");
    // Under its new name C1 falls behind C2, as 丁 sorts before 王. An order still built on the
    // missing name would keep C1 in front.
    EXPECT_EQ(byName(charge.tradeno, charge.ctmno), "C2:丁大 C1:王小明");
    EXPECT_EQ(byName(borrow.tradeno, borrow.ctmno), "R2:丁大 R1:王小明");
}

// The first line names the key and takes nothing typed, so Enter from the file box comes to the second line's name,
// which takes all of the name typed at once after it. Escape gives up only the name being typed, and the next one
// quits.
TEST_P(MasterData, TheFieldMapTakesWhatIsTypedAfterEnterAndKeepsItsLinesAtEscape)
{
    // One import screen with the texts it is tried with. file carries %1 for the number of the
    // run, and stored is the column that the third value of a record ends up in.
    struct Target {
        QString id, caption;
        QString file;
        QString name, price;
        const Column& stored;
        const TextColumn& key;
    };
    const Target targets[] = {
        {"ctmind", "客戶基本資料匯入", "head\nM%1,王小明%1,0912\n", "ctmname", "tel1", ctm.tel1, ctm.ctmno},
        {"goodsin", "品項基本資料匯入", "head\nM%1,筆%1,12\n", "GoodName", "listprice", goods.listprice, goods.goodno}};
    for (const Target& target : targets) {
        // The runs bring the codes M0 to M19, so each import adds exactly one record and the same
        // message can be expected every time.
        for (int run = 0; run < 20; ++run) {
            file("m.csv", target.file.arg(run).toUtf8());
            clerk.open(target.id, {.cell = {7, 1}}).choose("標準型態", "CSV").goTo("匯入檔案名稱");
            clerk.key(Qt::Key_A, Qt::ControlModifier).keys("m.csv");
            clerk.keyThenType(Qt::Key_Return, target.name).keyThenType(Qt::Key_Return, target.price);
            // Escape drops the zz and leaves the cell blank with the screen still open. Were the
            // text kept, the import below would meet a field that does not exist.
            clerk.keyThenType(Qt::Key_Return, "zz").key(Qt::Key_Escape);
            ASSERT_EQ(clerk.screenId(), target.id) << run;
            // The window of the import's work is titled so.
            EXPECT_EQ(prompter.captionInFront(), target.caption);
            EXPECT_EQ(clerk.focused(), "fieldname_cell") << run;
            EXPECT_EQ(clerk.column("欄位名稱").mid(0, 5),
                      (QStringList{target.key.name(), target.name, target.price, "", ""}))
                << run;
            clerk.press("匯入").acknowledge("新增 1 筆");
            EXPECT_EQ(db.lookUpValue(target.stored, target.key == QString("M%1").arg(run)).toString(),
                      target.id == "ctmind" ? "0912" : "12")
                << run;
            // The same in a cell reached directly: the first Escape gives up qq, and the second,
            // with nothing being typed, closes the screen.
            clerk.goToCell(5, "欄位名稱").keys("qq").key(Qt::Key_Escape);
            EXPECT_EQ(clerk.column("欄位名稱").mid(5, 1), QStringList{""}) << run;
            clerk.key(Qt::Key_Escape);
            EXPECT_EQ(clerk.screenId(), "") << run;
        }
    }
}

TEST_P(MasterData, LabelsGoToEachOutput)
{
    // A name with a quote, a line break and a ^E. The outputs below all drop the line break; the
    // quote is doubled in the CSV file and passed on as it is to the drivers.
    addRow(
        goods,
        {{goods.goodno, "G1"}, {goods.goodname, "泳\"帽\r\n^E"}, {goods.gbarcode, "4710001"}, {goods.listprice, 180}});
    // Three copies, the barcode taken from 條碼編號, and widths of 8, 10 and 5 for barcode, name and
    // price. The outputs below depend on these settings.
    clerk.open("plabelg2").type("列印數量", "3").press("參數調整").choose("[01]條碼列印採", "條碼編號");
    clerk.type("條碼編號", "8").type("貨品名稱", "10").type("標準售價", "5").press("確定").acknowledge("更新完成");

    CapturedOutput output;
    printLabels(LabelOutput::Layout);
    EXPECT_EQ(output.text().count("售價 180"), 3);
    printLabels(LabelOutput::Csv).acknowledge("barcode.CSV");
    EXPECT_EQ(fromBig5(readFile(site.folder().temporary() + "/barcode.CSV")),
              "gbarcode,goodname,listprice,pnw\r\n\"4710001\",\"泳\"\"帽^E\",180,\"0003\"\r\n");
    printLabels(LabelOutput::Sato);
    const auto dataFile = testing::Truly([](const QString& path) { return path.endsWith("barcode.txt"); });
    ASSERT_THAT(desktop.started, ElementsAre(ElementsAre("HTCLE", "GLABEL.INI", dataFile)));
    // One line in fixed widths: barcode 8, name 10, price 5 from the right, the count in four
    // digits, and the goods number in 20. The name fills 7, as a Chinese character counts 2, so
    // its 3 blanks and the 2 before 180 make the five in between.
    EXPECT_EQ(fromBig5(readFile(desktop.started.at(0).at(2))),
              "4710001 泳\"帽^E     1800003" + padRight("G1", 20) + "\r\n");

    // This output needs a printer's name and stops with a message while there is none.
    printLabels(LabelOutput::Tsc).acknowledge("條碼機名稱");
    site.settings().set(setting::labelPrinter, "P");
    printLabels(LabelOutput::Tsc);
    // Taking the list out with exchange leaves it empty, so the next printer's calls are compared
    // on their own.
    EXPECT_THAT(std::exchange(desktop.driverCalls, {}),
                ElementsAre(R"(openport("P"))", R"(Setup("50", "30", "2", "10", "0", "2", "0"))", "clearbuffer()",
                            R"(barcode("26", "45", "39", "80", "1", "0", "2", "4", "4710001"))",
                            R"(windowsfont(26, 150, 35, 0, 0, 0, "細明體", "泳"帽^E"))",
                            R"(windowsfont(24, 10, 35, 0, 0, 0, "Arial", "G1"))",
                            R"(windowsfont(180, 4, 40, 0, 0, 0, "Arial", "售價180"))", R"(printlabel("1", "3"))",
                            "closeport()"));
    printLabels(LabelOutput::Godex);
    // The port is opened first and closed last, with the job in between. The count of 3 reaches
    // this printer in beginjob and again in the ^P3 command.
    QStringList godex{R"(openport("P"))", "beginjob(30, 5, 2, 0, 3, 0)"};
    for (const char* command : {"^Q30,3", "^W50", "^H10", "^S4", "^AT", "^C1", "^R0", "~Q+0", "^O0", "^D0", "^E12",
                                "~R200", "^L", "^P3", "BA,24,126,2,4,58,0,1,4710001"})
        godex << QString(R"(sendcommand("%1"))").arg(command);
    godex << R"(ecTextOut(26, 94, 28, "細明體", "泳"帽^E"))"
          << R"(ecTextOut(24, 60, 28, "細明體", "G1"))"
          << R"(ecTextOut(218, 26, 28, "細明體", "售價180"))"
          << R"(sendcommand("E"))"
          << "endjob()"
          << "closeport()";
    EXPECT_EQ(std::exchange(desktop.driverCalls, {}), godex);
    printLabels(LabelOutput::Argox);
    EXPECT_THAT(std::exchange(desktop.driverCalls, {}),
                ElementsAre(R"(A_CreatePrn(1, "bacode.prn"))", "A_Set_Darkness(10)",
                            R"(A_Prn_Text_TrueType_W(60, 62, 25, 11, "Arial", 1, 10, 0, 0, 0, "AB1", "售價180", 1))",
                            R"(A_Prn_Text_TrueType(8, 9, 25, "Arial", 1, 10, 0, 0, 0, "AB2", "G1", 1))",
                            R"(A_Prn_Text_TrueType(8, 1, 20, "Arial", 1, 10, 0, 0, 0, "AB3", "泳"帽^E", 1))",
                            R"(A_Prn_Barcode(10, 22, 1, 65, 2, 6, 30, 78, 0, "4710001"))", "A_Print_Out(1, 1, 3, 1)",
                            "A_ClosePrn()"));
    printLabels(LabelOutput::LabelView);
    EXPECT_THAT(std::exchange(desktop.driverCalls, {}),
                ElementsAre(testing::Truly([](const QString& call) { return call.contains("glabel.lbl"); }),
                            R"(Item("gbarcode", "4710001"))", R"(Item("goodname", "泳"帽^E"))",
                            R"(Item("listprice", "180"))", "printlabel(3)"));
    // The second design opens another label file and fills other fields. Fields that the item
    // leaves blank are sent as one full-width space.
    site.settings().set(setting::secondLabelDesign, true);
    printLabels(LabelOutput::LabelView);
    EXPECT_THAT(std::exchange(desktop.driverCalls, {}),
                ElementsAre(testing::Truly([](const QString& call) { return call.contains("glabel2.lbl"); }),
                            R"(Item("goodno", "G1"))", R"(Item("gbarcode", "4710001"))", R"(Item("listprice", "180"))",
                            R"(Item("spec", "　"))", R"(Item("size1", "　"))", "printlabel(3)"));

    // The driver now fails at its first call. No text or barcode follows, but the file that was
    // begun is still closed.
    desktop.driverResult = -1;
    printLabels(LabelOutput::Argox).acknowledge("列印已停止");
    EXPECT_THAT(desktop.driverCalls, ElementsAre(R"(A_CreatePrn(1, "bacode.prn"))", "A_ClosePrn()"));
    // Without the driver on the machine the message names the library that is wanted.
    desktop.equipped = false;
    printLabels(LabelOutput::Godex).acknowledge("ezweb.dll");
    // Six digits do not fit the price width of 5 set at the start, and the label is refused rather
    // than cut.
    clerk.press("條碼列印").typeCell(0, "標準售價", "123456").press("確定").acknowledge("售價超過");
    // One digit more than the four in which the number of copies is written.
    clerk.typeCell(0, "列印數量", "10000").acknowledge("數值太大");
}

TEST_P(MasterData, LabelSettingsNeverWrittenGiveTheUsualWidthsAndNoPrinter)
{
    addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, QString(45, u'N')}, {goods.listprice, 12345678}});
    // A width of 0 counts as not set. The name of 45 letters is then cut to 40, and the price
    // keeps all of its eight digits.
    for (const setting::Number width : {setting::labelBarcodeWidth, setting::labelNameWidth, setting::labelPriceWidth})
        site.settings().set(width, 0);
    // A name made up of zeros alone is taken as no printer at all, so the message asks for one and
    // no driver call is made.
    site.settings().set(setting::labelPrinter, QString(50, u'0'));
    clerk.open("plabelg2");
    printLabels(LabelOutput::Csv).acknowledge("barcode.CSV");
    EXPECT_EQ(readFile(site.folder().temporary() + "/barcode.CSV").split('\n').at(1),
              "\"G1\",\"" + QByteArray(40, 'N') + "\",12345678,\"0001\"\r");
    printLabels(LabelOutput::Godex).acknowledge("條碼機名稱");
    EXPECT_THAT(desktop.driverCalls, IsEmpty());
}

TEST_P(MasterData, ASiteProgramTakesOverTheLabels)
{
    addRow(goods, {{goods.goodno, "G1"}});
    site.settings().set(setting::labelOutput, LabelOutput::Tsc);
    // A script of this name in the site's prg folder runs in place of the built-in label printing.
    // It is given the chosen goods and the number of copies, and its single call is all that the
    // driver receives: no port is opened, and no printer's name is asked for.
    file("prg/plabelset.js", "for (const item of goods) printlabel(item.goodno, nPcount);");
    clerk.open("plabelg2").press("條碼列印");
    EXPECT_THAT(desktop.driverCalls, ElementsAre(R"(printlabel("G1", 1))"));
}

} // namespace
} // namespace kesta
