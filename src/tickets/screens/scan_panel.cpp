/*
 * Shows and hides a scanning panel on a ticket document, and puts scanned numbers and batch runs
 * onto it. The button, the panel's condition, its end button and the hiding notice hold copies of
 * one shared flag, so what one sets the others see. The scan box and the batch button work on a
 * TicketEntry, whose functions do the adding and the totals.
 */
#include "tickets/screens/scan_panel.h"

#include "tickets/screens/ticket_batch.h"

namespace kesta {

Button ScanPanel::button() const
{
    return Button{"刷條碼\\<B",
                  [shown = shown_, opened = opened_](Screen& screen) {
                      *shown = true;
                      opened(screen, screen.record());
                  }}
        .name("刷條碼")
        .icon("qr_code_scanner")
        .whileEditing();
}

Element ScanPanel::panel(Element boxes) const
{
    const auto end = [shown = shown_, closed = closed_](Screen& screen) {
        *shown = false;
        closed(screen, screen.record());
    };
    return When{[shown = shown_](Screen& screen) { return *shown && screen.isEditing(); },
                Group{"刷條碼", Horizontal{boxes, Button{"結束\\<E", end}.name("結束").icon("done"), Stretch{}}}};
}

RecordScreen::Notice ScanPanel::hides() const
{
    return [shown = shown_](Screen&, const Document&, bool) { *shown = false; };
}

Field scanBox(const TicketEntry& entry)
{
    return Scan{"條碼編號", entry.box,
                [entry](Screen& screen, const QString& number) {
                    if (!screen.isEditing())
                        return;
                    // The outcome is not tested: after a refusal too, the totals are added up and
                    // the focus returns to the box, ready for the next number.
                    screen.refuses(entry.addNumber(screen, number));
                    entry.addUp(screen);
                    screen.focus(entry.box);
                }}
        .width(24);
}

Button batchButton(const TicketEntry& entry)
{
    const auto add = [entry](Screen& screen) {
        const TicketBatch request{.byType = ticketsKeyedByType(screen.settings())};
        const std::optional<TicketBatch> batch = askForBatch(screen, entry.batchDialog, request);
        if (!batch)
            return;
        entry.addRun(screen, batch->numbers, batch->type);
        entry.addUp(screen);
        screen.rewind(screen.lines(entry.lines), entry.rewindTo);
    };
    return Button{"整批建立\\<A", add}.name("整批建立").icon("playlist_add").whileEditing();
}

} // namespace kesta
