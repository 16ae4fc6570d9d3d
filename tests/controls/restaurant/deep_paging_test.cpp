#include "restaurant_fixture.h"

#include "controls/restaurant/ordering_grids.h"
#include "platform/db/engine/engine_counts.h"

namespace kesta::restaurant {

/// A goods grid of sixteen buttons, which shows fifteen items a page once there are more than sixteen.
class DeepPaging : public RestaurantTest {
protected:
    void addKind(int kind, int count)
    {
        const auto& g = tables().vxmmg;
        for (int n = 1; n <= count; ++n)
            addRow(g, {{g.vxmno, "M1"},
                       {g.kpkno, kind},
                       {g.pkno, n},
                       {g.goodname2, QString("%1-%2").arg(kind).arg(n, 2, 10, QChar('0'))},
                       {g.line_no, n % 7}}); // ties in the order, broken by the row id
    }
    QStringList shown()
    {
        QStringList captions;
        ButtonGrid& g = host.grid(Grid::Goods);
        for (int n = 1; n <= g.count(); ++n) {
            if (g.button(n).visible)
                captions << g.button(n).caption;
        }
        return captions;
    }
    QStringList step(bool forward)
    {
        EXPECT_TRUE(pageOrdering(site, host, 3, forward));
        return shown();
    }
    void showKind(int kind)
    {
        host.grid(Grid::Kind).button(1).pvxmenuno = "M1";
        host.grid(Grid::Kind).button(1).pvxkno = kind;
        ASSERT_TRUE(touchKind(site, host, 1));
    }
};
KESTA_ON_BOTH_ENGINES(DeepPaging);

TEST_P(DeepPaging, SteppingThroughAKindShowsThePagesOfItsOrderEitherWay)
{
    for (const bool overSql : {false, true}) {
        SCOPED_TRACE(overSql);
        host.props.psqlquery = overSql;
        addKind(1, 70);
        addKind(2, 20);
        ButtonGrid& goods = host.grid(Grid::Goods);
        // A page as a jump to it reads it: by its rank in the order.
        const auto byRank = [&](int page) {
            goods.page = page - 1;
            goods.shown = {};
            return step(true);
        };
        showKind(1);
        std::vector<QStringList> pages{shown()};
        for (int page = 2; page <= 5; ++page)
            pages.push_back(byRank(page));
        EXPECT_EQ(std::tuple(goods.pages, pages[4].size()), std::tuple(5, qsizetype(10)));
        // Stepping on and back from page to page reads on from the page shown, and shows the same: on from the second,
        // the page in one statement beside the kind's looks, whatever the ties at its edge.
        showKind(1);
        for (int page = 2; page <= 5; ++page) {
            const EngineCounts before = engineCounts();
            EXPECT_EQ(step(true), pages[page - 1]) << page;
            if (page > 2)
                EXPECT_EQ((engineCounts() - before).statements, 2) << page;
        }
        EXPECT_EQ(step(true), pages[4]);
        for (int page = 4; page >= 1; --page)
            EXPECT_EQ(step(false), pages[page - 1]) << page;
        // Another kind on the same grid starts afresh.
        step(true);
        showKind(2);
        const QStringList second = byRank(2);
        showKind(2);
        EXPECT_EQ(step(true), second);
    }
}

} // namespace kesta::restaurant
