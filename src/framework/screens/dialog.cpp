/*
 * Runs a declared form as a modal-style dialog with a foot of buttons. The constructor sets the
 * mode and the record before it composes the form, then asks for the starting rows; the opened
 * hook runs later, before the dialog shows. OK goes through confirm, which closes the dialog
 * unless the accept check refuses, and the two helpers at the end make such checks.
 */
#include "framework/screens/dialog.h"

#include "framework/controls/layout.h"
#include "framework/screens/bars.h"

namespace kesta {

namespace {

class DialogScreen : public Screen {
public:
    DialogScreen(const Opening& opening, Dialog declared)
        : Screen(opening, declared.caption, declared.window, Placement::Dialog), declared_(std::move(declared))
    {
        setMode(arguments().mode.value_or(Mode::Edit));
        // Copied, so typing in the dialog leaves the row in the arguments as it was.
        if (arguments().row)
            record() = *arguments().row;
        // Without an OK button the main button is the one that quits, and F3 presses the same one
        // where endsByF3 is set.
        mainButton_ = hasOk() ? "okbtn" : "quitbtn";
        if (declared_.endsByF3)
            saveButton_ = mainButton_;
        // A foot with OK alone has no quit button, so there Escape means OK.
        escapeButton_ = declared_.foot == Dialog::Foot::Ok ? "okbtn" : "quitbtn";
        compose({}, declared_.form, foot());
        for (auto& [query, take] : declared_.startingRows)
            startsWithRows(query, take);
        // Without a foot of ours, Escape presses the form's own button that ends the dialog.
        if (escapeButton_ == "quitbtn" && !findChild<QAbstractButton*>("quitbtn"))
            escapeButton_ = "exitbtn";
    }

private:
    bool hasOk() const { return declared_.foot == Dialog::Foot::OkAndQuit || declared_.foot == Dialog::Foot::Ok; }
    bool hasQuit() const { return declared_.foot == Dialog::Foot::OkAndQuit || declared_.foot == Dialog::Foot::Quit; }

    Element foot()
    {
        Elements buttons = declared_.buttons;
        if (buttons.empty() && declared_.foot == Dialog::Foot::None)
            return {};
        // Pushes what follows to the right, leaving the declared buttons at the left.
        buttons.push_back(Stretch{});
        if (hasOk())
            buttons.push_back(okButton(
                site(), [this](Screen&) { confirm(); }, declared_.okCaption));
        if (hasQuit())
            buttons.push_back(quitButton(
                site(), declared_.quit ? declared_.quit : [](Screen& screen) { screen.quit(); },
                declared_.quitCaption));
        return Horizontal(buttons);
    }

    void confirm()
    {
        // Without an accept check there is nothing to refuse, and OK simply closes.
        if (!declared_.accept || !refuses(declared_.accept(*this, record())))
            accept();
    }

    void opened() override
    {
        if (declared_.opened)
            declared_.opened(*this, record());
    }

    Dialog declared_;
};

} // namespace

Check answerWith(const TextColumn& column)
{
    // The column is held by reference and read at the OK, so it must outlive the dialog.
    return [&column](Screen& screen) {
        screen.result().key = screen[column];
        return Verdict();
    };
}

Check staysOpen(Hook action)
{
    // The refusal carries no text; it is there to keep confirm from closing the dialog once the
    // action has run.
    return [action](Screen& screen, Row& row) -> Verdict {
        action(screen, row);
        return Refusal{};
    };
}

std::unique_ptr<Screen> makeScreen(const Opening& opening, Dialog declared)
{
    return std::make_unique<DialogScreen>(opening, std::move(declared));
}

} // namespace kesta
