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
    int differing(Screen& backdrop, const QRegion& area) const
    {
        const QImage expected = dimmed(backdrop), shown = seen();
        int count = 0;
        for (const QRect& rect : area)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += shown.pixel(x, y) != expected.pixel(x, y);
        return count;
    }

    std::shared_ptr<Rows> lines = std::make_shared<Rows>(wkmsg);
    Clerk clerk{
        *this, {[this](Registry& registry) {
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
            registry.add("list", [this] {
                return Dialog{
                    .caption = "清單",
                    .form = Lines(lines, {Field{"主旨", wkmsg.wksub}, Field{"急", wkmsg.impmark}}).readOnly().height(5),
                    .foot = Dialog::Foot::None,
                    .buttons = {Button{"上層", [](Screen& screen) { screen.open("over"); }}},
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

TEST_F(Shade, ShowsTheListThatTheFocusLeftDimmedAsItIsWithoutTheFocus)
{
    // Enough lines for a scroll bar beside the heads, and a current cell below the first.
    for (int line = 0; line < 40; ++line)
        lines->add()[wkmsg.wksub] = QString("事項%1").arg(line);
    clerk.open("list").goToCell(2, "主旨");
    Screen& backdrop = clerk.screen();
    auto* view = backdrop.findChild<QTableView*>();
    ASSERT_TRUE(view->hasFocus());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    QApplication::processEvents();
    clerk.press("上層");
    ASSERT_EQ(clerk.screenId(), "over");
    QApplication::processEvents();

    // Its frame, heads, scroll bar and current cell, wherever the dialog leaves them in sight.
    const QRegion list = QRegion(QRect(view->mapTo(&backdrop, QPoint()), view->size())) - clerk.screen().geometry();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(differing(backdrop, list), 0);
    clerk.press("離開");
}

} // namespace
} // namespace kesta
