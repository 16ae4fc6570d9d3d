// Keys typed into the cells of a grid that the clerk edits in place.

#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"

#include <QInputMethodEvent>
#include <QLineEdit>

namespace kesta {
namespace {

const TextColumn code{"code", 4};
const TextColumn name{"name", 10};
const NumberColumn amount{"amount", 10, 2};
const FlagColumn present{"present"};
const NumberColumn heads{"heads", 5, 0};

class CellKeys : public SqliteSiteTest {
protected:
    QString stored(const Column& column)
    {
        QStringList texts;
        for (const Row& line : *lines)
            texts << line.value(column).toString();
        return texts.join('|');
    }
    QString boxText() { return qobject_cast<QLineEdit*>(clerk.front().window()->focusWidget())->text(); }
    /// What an input method hands the box: a word being composed, then the characters chosen for it.
    void compose(const QString& preedit, const QString& chosen)
    {
        clerk.run([this, preedit, chosen] {
            QWidget* box = clerk.front().window()->focusWidget();
            QInputMethodEvent composing(preedit, {});
            QApplication::sendEvent(box, &composing);
            QInputMethodEvent commit;
            commit.setCommitString(chosen);
            QApplication::sendEvent(box, &commit);
        });
    }

    std::shared_ptr<Rows> lines = std::make_shared<Rows>(Columns{code, name, amount, present, heads});
    Clerk clerk{*this, {[this](Registry& registry) {
                    registry.add("cells", [this] {
                        // A tick stands for what follows from it at once, as a roll call's marks count heads.
                        const auto follow = [](Row& line) { line[name] = line[present] ? "到" : ""; };
                        return Dialog{.caption = "格",
                                      .form =
                                          Lines(lines, {Field{"代號", code}, Field{"名稱", name}, Field{"金額", amount},
                                                        Tick{"出席", present}.changed(follow), Field{"人數", heads}})
                                              .editableIf([](Screen&) { return true; })};
                    });
                }}};
};

// Escape puts back what the cell held when the caret came to it, whatever kind of cell it is, and with it what its
// change brought about; the caret stays, and the next Escape quits.
TEST_F(CellKeys, EscapePutsBackWhatEachKindOfCellHeld)
{
    struct Case {
        const Column* column;
        std::function<void(Clerk&)> change;
        QString changed;
    };
    const std::vector<Case> cases{
        {&code, [](Clerk& clerk) { clerk.keys("XY"); }, "XY"},
        {&amount, [](Clerk& clerk) { clerk.keys("5.5"); }, "5.5"},
        {&present, [](Clerk& clerk) { clerk.key(Qt::Key_Space); }, "T"},
    };
    for (const Case& test : cases) {
        const QString cell = test.column->name() + "_cell";
        SCOPED_TRACE(cell.toStdString());
        *lines = Rows(Columns{code, name, amount, present, heads});
        Row& first = lines->add();
        first[code] = "A1";
        first[amount] = 7;
        clerk.open("cells");
        while (clerk.focused() != cell)
            clerk.key(Qt::Key_Tab);
        test.change(clerk);
        EXPECT_EQ(stored(*test.column), test.changed);
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.focused(), cell);
        EXPECT_EQ(stored(code) + " " + stored(name) + " " + stored(amount) + " " + stored(present), "A1  7 F");
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.screenId(), "");
    }
}

// A key that a number cell refuses, the point where it takes no decimals or a digit past those it takes, is told by
// the warning sound, and the rest of what is typed is taken as it comes.
TEST_F(CellKeys, AKeyThatANumberCellRefusesIsToldByTheWarningSound)
{
    struct Case {
        const Column* column;
        QString keys;
        QString stored;
    };
    for (const Case& test : std::vector<Case>{{&heads, "12.345", "12345"}, {&amount, "5.555", "5.55"}}) {
        const QString cell = test.column->name() + "_cell";
        SCOPED_TRACE(cell.toStdString());
        *lines = Rows(Columns{code, name, amount, present, heads});
        clerk.open("cells");
        while (clerk.focused() != cell)
            clerk.key(Qt::Key_Tab);
        desktop.bells = 0;
        clerk.keys(test.keys).key(Qt::Key_Tab);
        EXPECT_EQ(desktop.bells, 1);
        EXPECT_EQ(stored(*test.column).section(u'|', 0, 0), test.stored);
        clerk.key(Qt::Key_Escape).key(Qt::Key_Escape);
    }
}

// What an input method commits is the cell's whole, to the column's width, wherever the caret stands.
TEST_F(CellKeys, AnInputMethodsWordIsTakenWholeToTheColumnsWidth)
{
    clerk.open("cells");
    compose("ㄓㄨㄥ", "中文字");
    EXPECT_EQ(boxText(), "中文");
    clerk.key(Qt::Key_Home);
    compose("ㄗ", "字");
    EXPECT_EQ(boxText(), "中文");
    clerk.key(Qt::Key_Tab);
    compose("ㄏㄨㄟ", "會員名稱");
    clerk.key(Qt::Key_Tab);
    EXPECT_EQ(stored(code), "中文");
    EXPECT_EQ(stored(name), "會員名稱");
}

} // namespace
} // namespace kesta
