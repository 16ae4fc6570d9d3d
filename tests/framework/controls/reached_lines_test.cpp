// A grid whose lines take a serial number when the cursor comes to them.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

// Types keys into two editable grids and reads back what their columns show. One grid numbers a
// line when the cursor reaches it, and the other makes a line's name from its code when the code
// is changed. Both work on the rows the fixture shares with its dialogs, so rows set up beforehand
// are there when a dialog opens.
const TextColumn code{"code", 10};
const TextColumn name{"name", 20};
const IntegerColumn serial{"serial"};

class ReachedLines : public SqliteSiteTest {
protected:
    QString serials() { return clerk.column("序").join(' '); }

    std::shared_ptr<Rows> lines = std::make_shared<Rows>(Columns{code, name, serial});
    // The last number given out. The first line reached gets 1, since the count goes up before it
    // is used, and 0 is left to mean a line without a number.
    int last = 0;
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("serials", [this] {
                        const auto number = [this](Screen&, Row& line) {
                            // A line keeps its number when the cursor comes back to it; without
                            // this check every return would use up another.
                            if (line[serial] == 0)
                                line[serial] = ++last;
                        };
                        return Dialog{.caption = "序號",
                                      .form = Lines(lines, {Field{"代號", code}, Field{"名稱", name},
                                                            Field{"序", serial}.readOnly()})
                                                  .editableIf([](Screen&) { return true; })
                                                  .reached(number)};
                    });
                    registry.add("named", [this] {
                        const auto named = [](Screen&, Row& line) { line[name] = "品名" + line[code]; };
                        return Dialog{.caption = "品名",
                                      .form = Lines(lines, {Field{"代號", code}.changed(named), Field{"名稱", name}})
                                                  .editableIf([](Screen&) { return true; })};
                    });
                }}};
};

TEST_F(ReachedLines, ALineIsReachedByTheCursorMovingNotByTheGridTakingTheFocus)
{
    clerk.open("serials");
    EXPECT_EQ(clerk.focused(), "code_cell");
    EXPECT_EQ(serials(), "0");
    clerk.keys("A").key(Qt::Key_Tab);
    EXPECT_EQ(serials(), "1");
    // The new line holds only its number, so moving on from it adds no other.
    clerk.key(Qt::Key_Tab).key(Qt::Key_Down).key(Qt::Key_Down);
    EXPECT_EQ(serials(), "1 2");
    EXPECT_EQ(clerk.focused(), "code_cell");
}

TEST_F(ReachedLines, ACellShowsWhatTheLineCameToHoldWhileItWasClosed)
{
    for (const QString& text : {"A1", "B2"})
        lines->add()[code] = text;
    clerk.open("named");
    EXPECT_EQ(clerk.text("code_cell"), "A1");
    clerk.key(Qt::Key_Down);
    EXPECT_EQ(clerk.text("code_cell"), "B2");
    // The code names the line; what is typed over the name replaces it.
    clerk.keys("C").key(Qt::Key_Tab);
    EXPECT_EQ(clerk.text("name_cell"), "品名C");
    clerk.keys("D").key(Qt::Key_Tab);
    // Three names joined by spaces: the first is empty because A1 was set on the row directly, not
    // typed, so nothing made its name; then D; then the empty name of the line after it.
    EXPECT_EQ(clerk.column("名稱").join(' '), " D ");
}

} // namespace
} // namespace kesta
