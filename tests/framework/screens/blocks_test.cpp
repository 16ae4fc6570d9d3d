// The blocks of a form, and the row of buttons at the window's foot, are made where they stand in the window, each in
// its parent: a block made on its own and moved in would have the fonts and palette of all that it holds resolved
// again.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QtWidgets>

#include <set>

namespace kesta {
namespace {

/// Notes each plain container that is given its first parent when it holds widgets already.
class MovedBlocks : public QObject {
public:
    MovedBlocks() { qApp->installEventFilter(this); }
    ~MovedBlocks() override { qApp->removeEventFilter(this); }

    /// What each of those that hold one of the boxes holds.
    QStringList holding(const Screen& screen, const std::vector<const char*>& boxes) const
    {
        QStringList found;
        for (const QPointer<QWidget>& block : filled_) {
            if (!block || std::ranges::none_of(boxes, [&](const char* name) {
                    return block->isAncestorOf(screen.findChild<QWidget*>(name));
                }))
                continue;
            QStringList names;
            for (const QWidget* child : block->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                names << (child->objectName().isEmpty() ? child->metaObject()->className() : child->objectName());
            found << names.join(' ');
        }
        return found;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ParentChange || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A widget made in its parent has its first parent before it holds anything.
        if (!placed_.insert(widget).second || widget->metaObject() != &QWidget::staticMetaObject)
            return false;
        if (!widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            filled_.push_back(widget);
        return false;
    }

private:
    std::set<QObject*> placed_;
    std::vector<QPointer<QWidget>> filled_;
};

class FormBlocks : public SqliteSiteTest {
protected:
    // clang-format off
    Clerk clerk{*this, {[](Registry& registry) {
        registry.add("nested", [] {
            return Dialog{.caption = "巢狀", .form = Vertical{
                Form{Field{"代號", ctm.ctmno}, Field{"名稱", ctm.ctmname}, br,
                     Horizontal{Field{"電話", ctm.tel1}, Label{"分機"}, Stretch{}}},
                Group{"聯絡", Form{Field{"地址", ctm.addressc}}},
                Tabs{{"甲", Form{Field{"手機", ctm.mobtel}}}, {"乙", Vertical{Label{"備註"}}}},
            }};
        });
        registry.add("rows", [] {
            return Dialog{.caption = "並排", .form = Vertical{
                Horizontal{Field{"代號", ctm.ctmno}, Form{Field{"名稱", ctm.ctmname}, br, Field{"英文", ctm.ectmname}}},
                Horizontal{Field{"電話", ctm.tel1}, Form{Field{"手機", ctm.mobtel}}},
            }};
        });
    }}};
    // clang-format on
};

TEST_F(FormBlocks, AreMadeInTheirPlacesAndAllShown)
{
    MovedBlocks blocks;
    clerk.open("nested");
    const std::vector boxes{"ctmno", "ctmname", "tel1", "addressc", "mobtel", "okbtn", "quitbtn"};
    EXPECT_EQ(blocks.holding(clerk.screen(), boxes), QStringList());
    for (const char* name : boxes) {
        const auto* box = clerk.screen().findChild<QWidget*>(name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(box->isVisible()) << name;
    }
}

TEST_F(FormBlocks, StandApartInARowOnlyWhereTallerThanTwoLines)
{
    clerk.open("rows");
    const auto gap = [&](const char* before, const char* label) {
        const QWidget* box = clerk.screen().findChild<QWidget*>(before);
        const QWidget* block = clerk.screen().findChild<QLabel*>(QString(label) + "_label")->parentWidget();
        return block->mapTo(&clerk.screen(), QPoint()).x() - box->mapTo(&clerk.screen(), QPoint(box->width(), 0)).x();
    };
    // The two-line form stands a pair's gap further off than the one-line form, which keeps a label's.
    EXPECT_EQ(gap("ctmno", "ctmname") - gap("tel1", "mobtel"), 12);
    EXPECT_EQ(gap("tel1", "mobtel"), 6);
}

} // namespace
} // namespace kesta
