// A grid of many columns on a display of 1366 pixels.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QScrollBar>
#include <QTableView>

namespace kesta {
namespace {

const TextColumn code{"code", 40};

class WideLines : public SqliteSiteTest {
protected:
    // The fixture and the dialog share this one list, so a row added in a test before the dialog
    // opens is shown there.
    std::shared_ptr<Rows> lines = std::make_shared<Rows>(Columns{code});
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("wide", [this] {
                        Fields columns;
                        // Ten captions, 欄1 to 欄10, read the same column, so one row fills the
                        // whole width.
                        for (int column = 1; column <= 10; ++column)
                            columns.push_back(Field{"欄" + QString::number(column), code}.width(14));
                        return Dialog{.caption = "寬表", .form = Lines(lines, columns).readOnly()};
                    });
                }}};
};

TEST_F(WideLines, ShowEveryColumnWhereTheDisplayHasRoomForThem)
{
    lines->add()[code] = "A001";
    clerk.open("wide");
    const auto& view = *clerk.screen().findChild<QTableView*>();
    const int columns = view.horizontalHeader()->length();
    // The bounds keep the check meaningful: the columns must be wide, yet leave room for the frame
    // within 1366 pixels.
    ASSERT_GT(columns, 1100);
    ASSERT_LT(columns, 1250);
    // A maximum of 0 means there is nothing to scroll to.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(clerk.screen().width(), 1366);
}

} // namespace
} // namespace kesta
