/*
 * Runs a dialog that takes a report's criteria and puts the report out as a preview, a print, a
 * conversion or an export. Each output button builds an OutputRequest and hands it to `putOut`,
 * which has the declaration's `run` turn it into a Printout, sends the jobs on and reports the
 * result to `finished`. `printoutOf` takes the same Printout from an open screen without putting
 * it out. Layouts are matched by name: `layoutOptions` stores the name in a column, and
 * `chosenLayout` looks for it among the record's values.
 */
#include "framework/screens/report_dialog.h"

#include "framework/controls/layout.h"
#include "framework/printing/adjust_window.h"
#include "framework/printing/printer_setup.h"
#include "framework/screens/bars.h"

namespace kesta {

namespace {

class ReportScreen : public Screen {
public:
    // The base class reads the caption and window before `declared` is moved into the member,
    // since bases are initialised first.
    ReportScreen(const Opening& opening, ReportDialog declared)
        : Screen(opening, declared.caption, declared.window, Placement::Dialog), declared_(std::move(declared))
    {
        setMode(Mode::Edit);
        mainButton_ = "prvbtn";
        escapeButton_ = "exitbtn";
        compose({}, declared_.criteria, printBar());
    }

    Outcome<Printout> printout(const OutputRequest& request) { return declared_.run(*this, request); }

private:
    Element printBar()
    {
        // The action is wrapped to drop the Screen argument, so the buttons' lambdas work through
        // `this`.
        const auto button = [this](const char* name, const char* icon, const char* chinese, const char* english,
                                   std::function<void()> action) {
            return Button{site().text(chinese, english), [action](Screen&) { action(); }}.name(name).icon(icon).look(
                Button::Look::Bar);
        };
        const bool adjustable = !settings()[setting::hideAdjustButtons];
        return bar({
            button("prvbtn", "pageview", "螢幕預視\\<V", "  Preview\\<V", [this] { putOut({OutputKind::Preview}); })
                .needs(mayPreview),
            button("prtbtn", "print", "印表列印\\<W", "   Print\\<W", [this] { putOut({OutputKind::Printer}); })
                .needs(mayPrint)
                .tip(site().text("按左鍵列印至印表機,按右鍵可選擇列印頁數",
                                 "Press the left button to print to a printer, right-click to select print pages"))
                .rightClicked([this](Screen&) { printPages(); }),
            button("trsbtn", "file_copy", "報表轉檔\\<T", "  Convert\\<T", [this] { putOut({OutputKind::Previewer}); })
                .needs(mayConvert),
            button("exportbtn", "table_view", "資料匯出\\<E", "DataExprot\\<E",
                   [this] {
                       putOut({OutputKind::Export, 0, 0, "ex_" + name()});
                   })
                .needs(mayExport)
                .visibleIf(!settings()[setting::hideExportButton]),
            br,
            button("prtsetbtn", "settings", "印表機設定\\<X", " Print Set\\<X", [this] { setUpPrinter(site(), this); })
                .needs(maySetUp)
                .rightClicked([this](Screen&) { choosePrinter(site(), this); }),
            button("prgsetbtn", "tune", "程式調整\\<G", "  Modify\\<G", [this] { adjust(); })
                .needs(Right::Adjust)
                .visibleIf(adjustable)
                .enabledIf(adjustable),
            Stretch{},
            button("exitbtn", "exit_to_app", " 結束離開\\<H", "   Exit\\<H", [this] { leave(); }).unchecked(),
        });
    }

    // A refusal ends here, and `finished` is not called. Otherwise `finished` hears whether the
    // output succeeded.
    void putOut(const OutputRequest& request)
    {
        // `this->` is needed: the local variable already hides the method of the same name in its
        // own initialiser.
        const auto printout = this->printout(request);
        if (refuses(printout))
            return;
        // A printout without jobs counts as succeeded and never reaches `xReport2`.
        const bool succeeded = printout->jobs.empty() || xReport2(site(), this, request, printout->jobs);
        if (printout->finished)
            printout->finished(succeeded);
    }

    void printPages()
    {
        // Without a page range nothing is printed.
        if (const auto pages = askPageRange(site(), this))
            putOut({OutputKind::Printer, pages->first, pages->second});
    }

    void adjust()
    {
        openAdjustWindow(site(), this,
                         {.screenId = name(),
                          .screenCaption = caption(),
                          .layouts = declared_.layouts,
                          .firstLayout = usualLayout_,
                          .hasExport = true});
    }

    /// The one that the screen's `layoutOptions` name; the first if it has none.
    int chosenLayout()
    {
        // Every column is tried, not just the one behind the options, and the first whose text
        // equals a layout's name decides. With layouts "a" and "b", a record holding "b" gives 1.
        for (const ColumnRef column : record().columns()) {
            const QString text = value(*column).toString();
            const auto layout = std::ranges::find(declared_.layouts, text, &Adjustable::Layout::name);
            if (layout != declared_.layouts.end())
                return int(layout - declared_.layouts.begin());
        }
        // Also the result when no layouts are declared, so it need not be a valid index into them.
        return 0;
    }

    void leave()
    {
        // The hook sees the record before the exit is logged and the dialog is accepted.
        if (declared_.leaving)
            declared_.leaving(*this, record());
        log(site().text("離開列印", "Quit print"), "exitbtn");
        accept();
    }

    void opened() override
    {
        // Taken before the `opened` hook runs, so a layout that the hook selects does not change
        // it.
        usualLayout_ = chosenLayout();
        if (declared_.opened)
            declared_.opened(*this, record());
    }

    ReportDialog declared_;
    /// Where the adjust window starts, whatever is chosen later.
    int usualLayout_ = 0;
};

} // namespace

std::unique_ptr<Screen> makeScreen(const Opening& opening, ReportDialog declared)
{
    return std::make_unique<ReportScreen>(opening, std::move(declared));
}

// Empty for a screen that is not a report dialog; a report that refuses gives a filled optional
// holding the refusal. The caller gets the jobs unsent and `finished` uncalled.
std::optional<Outcome<Printout>> printoutOf(Screen& screen, const OutputRequest& request)
{
    auto* report = dynamic_cast<ReportScreen*>(&screen);
    return report ? std::optional(report->printout(request)) : std::nullopt;
}

Field layoutOptions(QString caption, const TextColumn& column, const ReportLayouts& layouts)
{
    Choices choices;
    for (const auto& layout : layouts)
        choices.push_back({layout.name, layout.caption});
    // The lambda holds its own copy of the choices, so the field does not depend on `layouts`
    // living on. At least one layout is required, as `at(0)` throws on an empty list.
    return Options{std::move(caption), column, [choices](Screen&) { return choices; }}.initial(layouts.at(0).name);
}

// For a `run` with a single job: no rows gives the refusal in place of an empty report.
Outcome<Printout> unlessEmpty(ReportJob job, const QString& refusal)
{
    if (job.rows.empty())
        return Refusal{refusal};
    return Printout(std::move(job));
}

} // namespace kesta
