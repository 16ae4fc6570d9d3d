/*
 * Reads and writes workbooks and DBF files through real files in a temporary folder. Saved samples
 * check the workbook reader; files the program writes itself are read back to check that values
 * keep their type and content. Each format is also cut short or altered, and the error has to name
 * the file.
 */
#include "platform/db/rows.h"
#include "platform/files/dbf.h"
#include "platform/files/files_test.h"
#include "platform/files/xlsx_writer.h"

namespace kesta {
namespace {

using testing::ElementsAre;

/// The samples were saved by a spreadsheet program.
QByteArray sample(const QString& name)
{
    return readFile(QStringLiteral(SAMPLE_FOLDER "/") + name);
}

TEST_F(FilesTest, WorkbooksAreReadWhateverTheyAreCalled)
{
    for (const QString name : {"goods.xls", "goods.xlsx"}) {
        EXPECT_THAT(readSheet(fileWith("品項.dat", sample(name))),
                    ElementsAre(isLine(1, {"編號", "名稱", "售價", "日期"}),
                                isLine(2, {"007", "許功蓋堃", 1200.55_d, Date(2026, 12, 26)}),
                                isLine(4, {"A2", "", -3, Date(1970, 1, 2)})));
    }
}

TEST_F(FilesTest, DamagedWorkbooksAreRefused)
{
    for (const QString name : {"goods.xls", "goods.xlsx"}) {
        for (const QByteArray& contents : {QByteArray(), QByteArray("a,b"), sample(name).left(2000)})
            EXPECT_THAT([&] { readSheet(fileWith(name, contents)); }, failsWith(name.toStdString()));
        // readWorkbook is overloaded, so the version that takes a file name has to be picked.
        expectToSurviveDamage(name, sample(name), qOverload<const QString&>(readWorkbook));
    }
}

TEST_F(FilesTest, WorkbookCellsKeepTheirTypes)
{
    // The first three look like a number, a formula and markup, but must come back as plain text.
    const QList<Value> values{"007", "=1+1", "<r>王 & 堃</r>", Date(2026, 12, 26), 0, -1234567.1_d, true};
    XlsxWriter book("a/b");
    for (int column = 0; column < values.size(); ++column)
        book.write(2, column, values[column], {.bold = true, .decimals = 2, .grouped = true, .dates = DateStyle::Roc});
    book.write(1, 0, Date());
    book.writeAcross(0, 1, 3, 5);
    // An xlsx sheet has 16384 columns. Neither this refusal nor the failed save below spoils the
    // book for the last save.
    EXPECT_THROW(book.write(0, 65'536, 1), Error);
    EXPECT_THAT([&] { book.save(folder.filePath("none/a.xlsx")); }, failsWith("a.xlsx"));
    book.save(fileWith("a.xlsx", "old"));
    EXPECT_THAT(readWorkbook(folder.filePath("a.xlsx")), ElementsAre(isLine(1, {"", 5}), isLine(3, values)));
}

class DbfTest : public FilesTest {
protected:
    DbfTest()
    {
        for (const char* text : {" 許功蓋", "gone", "王小明先生"})
            rows.add()[name] = text;
        // Written as -12.50 this takes exactly the six characters of the field.
        rows[0][price] = -12.5_d;
        rows[0][day] = Date(2026, 12, 26);
        rows[0][paid] = true;
        writeDbf(path, rows);
    }

    // Seven bytes hold a space and three characters of two bytes each. 王小明先生 needs ten and is cut
    // to 王小明, because a seventh byte would be half a character.
    const TextColumn name{"name", 7};
    const NumberColumn price{"price", 6, 2};
    const DateColumn day{"day"};
    const FlagColumn paid{"paid"};
    Rows rows{Columns{name, price, day, paid}};
    const QString path = folder.filePath("地址.Dbf");
};

TEST_F(DbfTest, ReadsBackWhatWasWrittenExceptDeletedRecords)
{
    // A record begins with a flag byte, a space if it is live and * if deleted, and the name
    // follows directly.
    const DbfTable table = readDbf(fileWith("a.dbf", readFile(path).replace(" gone", "*gone")));
    EXPECT_THAT(table.fields.at(table.indexOf(u"PRICE")), testing::FieldsAre("price", 'N', 6, 2));
    EXPECT_THAT(table.records, ElementsAre(ElementsAre(" 許功蓋", -12.5_d, Date(2026, 12, 26), true),
                                           ElementsAre("王小明", 0, Date(), false)));

    // 1000.00 needs seven characters where six fit. The refused write must leave the old file with
    // its three records.
    rows[1][price] = 1000;
    EXPECT_THROW(writeDbf(path, rows), Error);
    EXPECT_EQ(readDbf(path).records.size(), 3u);
    // Without any records the file still describes its four fields.
    writeDbf(path, Rows(rows.shape()));
    EXPECT_EQ(readDbf(path).fields.size(), 4u);
}

TEST_F(DbfTest, RefusesDamage)
{
    EXPECT_THAT([&] { readDbf(fileWith("a.dbf", readFile(path).chopped(5))); }, failsWith("a.dbf 第 3 行"));
    // The length stays the same, so only the number itself can be found wrong.
    EXPECT_THAT([&] { readDbf(fileWith("a.dbf", readFile(path).replace("12.50", "12x50"))); },
                failsWith("a.dbf 第 1 行"));
    expectToSurviveDamage("a.dbf", readFile(path), readDbf);
}

} // namespace
} // namespace kesta
