// A grid that colours its lines by what they hold.

#include "framework/controls/pick_list.h"
#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QTableView>

namespace kesta {
namespace {

// Checks that a line's colour, worked out by a callback from the line's own values, reaches the
// table as its model's background role. Two screens are registered: one over rows held in memory,
// one over a list fed by a query. A test puts its rows in place, opens a screen through the clerk
// and reads the colour back from the table on show. Both callbacks draw the line at the same
// place: a mark above 5 gives red, 5 or less an invalid colour, which leaves the usual one.
class ShadedLines : public SqliteSiteTest {
protected:
    QColor background(int row, int column)
    {
        const QAbstractItemModel& model = *clerk.screen().findChild<QTableView*>()->model();
        return model.index(row, column).data(Qt::BackgroundRole).value<QColor>();
    }

    // Declared before the clerk, so it is destroyed after the clerk, whose callbacks use it.
    std::shared_ptr<Rows> lines = std::make_shared<Rows>(wkmsg);
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("urgent", [this] {
                        const auto shade = [](Screen&, const Row& line) {
                            return line[wkmsg.impmark] > 5 ? QColor(Qt::red) : QColor();
                        };
                        return Dialog{.caption = "待辦",
                                      .form = Lines(lines, {Field{"主旨", wkmsg.wksub}, Field{"急", wkmsg.impmark}})
                                                  .readOnly()
                                                  .shaded(shade)};
                    });
                    registry.add("stored", [] {
                        const auto make = [](Screen& screen) {
                            auto& list = screen.adopt(
                                std::make_unique<PickList>(screen, Fields{Field{"單號", wkmsg.tradeno}}, [] {}));
                            list.shadeRows(
                                [](const Row& item) { return item[wkmsg.impmark] > 5 ? QColor(Qt::red) : QColor(); });
                            list.show(from(wkmsg).orderBy({wkmsg.tradeno}));
                            return &list.widget();
                        };
                        return Dialog{.caption = "待辦", .form = Custom{make}};
                    });
                }}};
};

TEST_F(ShadedLines, EachLineTakesItsOwnColourAndTheOthersKeepTheUsualOne)
{
    for (int urgency : {9, 1}) {
        Row& line = lines->add();
        line[wkmsg.wksub] = "事項";
        line[wkmsg.impmark] = urgency;
    }
    clerk.open("urgent");
    EXPECT_EQ(background(0, 1), QColor(Qt::red));
    EXPECT_EQ(background(0, 0), QColor(Qt::red));
    EXPECT_FALSE(background(1, 0).isValid());

    (*lines)[1][wkmsg.impmark] = 7;
    // The mark went from 1 to 7 in the shared rows, not through the screen, so the check follows a
    // refresh.
    clerk.screen().refresh();
    EXPECT_EQ(background(1, 0), QColor(Qt::red));
}

TEST_F(ShadedLines, AListThatFetchesAsItScrollsIsShadedAlike)
{
    addRow(wkmsg, {{wkmsg.tradeno, "A"}, {wkmsg.impmark, 9}});
    // No mark is given here, and the row must stay unshaded.
    addRow(wkmsg, {{wkmsg.tradeno, "B"}});
    clerk.open("stored");
    EXPECT_EQ(background(0, 0), QColor(Qt::red));
    EXPECT_FALSE(background(1, 0).isValid());
}

} // namespace
} // namespace kesta
