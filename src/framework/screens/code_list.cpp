/*
 * Shows a code table in one grid and saves it as a whole. The screen opens in view mode; Edit
 * opens the grid, Undo reads the table again, and Save passes the rows through the declared hooks
 * and writes them in one transaction. The order within a save is fixed: empty rows dropped,
 * numbers filled, check, saving, write. With dropsEmptyRowsLast the drop moves to just before the
 * write.
 */
#include "framework/screens/code_list.h"

#include "framework/controls/layout.h"
#include "framework/controls/lines.h"
#include "framework/screens/bars.h"

namespace kesta {

namespace {

class CodeListScreen : public Screen {
public:
    // The base class is built before declared_, so it reads the caption and the window while the
    // declaration is still whole; the move comes after.
    CodeListScreen(const Opening& opening, CodeList declared)
        : Screen(opening, declared.caption, declared.window, Placement::Window), declared_(std::move(declared))
    {
        load();
        mainButton_ = "savebtn";
        compose(commandBar(),
                Vertical{Lines{declared_.view, declared_.columns}
                             .height(13)
                             .added(declared_.added)
                             .keepsNumbers(declared_.keepsLineNumbers),
                         declared_.below},
                {});
    }

    bool holdsUnsavedWork() const override { return isEditing(); }

private:
    Rows& rows() { return lines(declared_.view.table()); }

    Element commandBar()
    {
        const auto button = [this](Command command, void (CodeListScreen::*action)()) {
            return commandButton(site(), command, [this, action](Screen&) { (this->*action)(); });
        };
        Elements buttons{button(Command::Edit, &CodeListScreen::edit), button(Command::Save, &CodeListScreen::save),
                         button(Command::Undo, &CodeListScreen::load), br};
        if (declared_.print)
            buttons.push_back(commandButton(site(), Command::Print, declared_.print, declared_.printCaption));
        if (declared_.adjustable)
            buttons.push_back(adjustButton(site()));
        buttons.insert(buttons.end(), {button(Command::Close, &CodeListScreen::leave), Stretch{}, helpStrip(site())});
        return bar(buttons);
    }

    // Serves the opening of the screen and Undo as well as the save: whatever the grid holds is
    // replaced by the rows that the query gives for the key of the arguments.
    void load()
    {
        setMode(Mode::View);
        setDocument({Row(), {db().rows(declared_.view.query(arguments().key))}});
    }

    void edit()
    {
        setMode(Mode::Edit);
        focus(declared_.view.table().name());
    }

    void save()
    {
        if (declared_.key && !declared_.dropsEmptyRowsLast)
            rows().removeIf(isEmpty(*declared_.key));
        // Follows the early drop, so dropped rows take no number. Rows that are kept for the late
        // drop are still here and are numbered with the rest.
        fillLineNumbers(rows());
        if (declared_.check && refuses(declared_.check(*this, record())))
            return;
        QString message = site().text("S存檔完畢!", "SSave completed!");
        try {
            // The saving hook and the late drop change this copy, so the grid still shows the rows
            // as the user left them if the save is cancelled.
            Rows saved = rows();
            Transaction tx(db());
            if (declared_.saving)
                declared_.saving(*this, tx, saved);
            if (declared_.key && declared_.dropsEmptyRowsLast)
                saved.removeIf(isEmpty(*declared_.key));
            tx.save(saved);
            tx.commit();
        } catch (const Cancelled&) {
            // Returns past load(), so a cancelled save shows no message and stays in edit mode
            // with its edits.
            return;
        } catch (const Error& error) {
            message = site().text("W存檔不成功!請重存!", "WSave unsuccessful,please check and re-save!") + '\n' +
                      error.message();
        }
        msgbox(message);
        load();
    }

    void leave()
    {
        log(site().text("離開處理", "Quit"), "closebtn");
        accept();
    }

    CodeList declared_;
};

} // namespace

std::unique_ptr<Screen> makeScreen(const Opening& opening, CodeList declared)
{
    return std::make_unique<CodeListScreen>(opening, std::move(declared));
}

} // namespace kesta
