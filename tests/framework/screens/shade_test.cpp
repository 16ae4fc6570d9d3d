// What lies under a dialog: the screens behind it, dimmed, as they were when it came up.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QtWidgets>

namespace kesta {
namespace {

const TextColumn typed{"typed", 20};
const TextColumn shown{"shown", 20};

class Shade : public SqliteSiteTest {
protected:
    /// The workspace as the clerk sees it.
    QImage seen() const { return clerk.workspace().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /// The backdrop alone, undimmed, dimmed as the shade dims it.
    static QImage dimmed(Screen& backdrop)
    {
        QImage image = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter(&image).fillRect(image.rect(), QColor(15, 23, 42, 60));
        return image;
    }

    static QRect boxOf(Screen& backdrop, const Column& column)
    {
        const auto* box = backdrop.findChild<QLineEdit*>(column.name());
        return {box->mapTo(&backdrop, QPoint()), box->size()};
    }

    /// The pixels of that part of the backdrop that differ from what the clerk sees.
    int differing(Screen& backdrop, const QRect& area) const
    {
        const QImage expected = dimmed(backdrop), shown = seen();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += shown.pixel(x, y) != expected.pixel(x, y);
        return count;
    }

    Clerk clerk{*this, {[](Registry& registry) {
                    registry.add("desk", [] {
                        const auto overAfterChange = [](Screen& screen) {
                            screen[shown] = "MMMMMMMMMMMMMMMMMMMM";
                            screen.refresh();
                            screen.open("over");
                        };
                        return Dialog{.caption = "櫃台",
                                      .form = Form{Field{"輸入", typed}, br, Field{"顯示", shown}},
                                      .foot = Dialog::Foot::None,
                                      .buttons = {Button{"上層", overAfterChange}.name("overbtn")},
                                      .window = {.placement = Placement::Backdrop}};
                    });
                    registry.add("over", [] { return Dialog{.caption = "上層", .form = Form{}}; });
                }}};
};

TEST_F(Shade, ShowsTheBackdropDimmedAsItIsOnceTheDialogHasComeUp)
{
    clerk.open("desk").type("輸入", "MMMMMMMMMMMMMMMMMMMM").goTo("輸入");
    Screen& backdrop = clerk.screen();
    QApplication::processEvents();
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();

    // The box changed just before, and the box that the focus left, as they are now.
    for (const Column* column : {&typed, &shown}) {
        const QRect box = boxOf(backdrop, *column);
        ASSERT_FALSE(clerk.screen().geometry().intersects(box));
        EXPECT_EQ(differing(backdrop, box), 0) << column->name().toStdString();
    }

    // Grown beyond what was kept, the workspace is dimmed all over.
    clerk.workspace().window()->resize(clerk.workspace().window()->size() + QSize(200, 100));
    QApplication::processEvents();
    const QSize room = clerk.workspace().size();
    EXPECT_EQ(differing(backdrop, QRect(room.width() - 150, room.height() - 80, 100, 50)), 0);
    clerk.press("離開");
}

} // namespace
} // namespace kesta
