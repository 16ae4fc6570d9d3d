#include "tickets/screens/scan_panel.h"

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

} // namespace kesta
