#pragma once

#include "framework/screens/screens.h"

namespace kesta {

/// The panel that "刷條碼" brings up on a ticket document in new and edit mode, for numbers read one after the
/// other; "結束", a save and an undo put it away.
class ScanPanel {
public:
    /// `opened` runs as it shows, and gives the focus to its box; `closed` runs on "結束".
    ScanPanel(Hook opened, Hook closed) : opened_(std::move(opened)), closed_(std::move(closed)) {}

    Button button() const;
    /// Its boxes, the first of them the scan box, beside "結束".
    Element panel(Element boxes) const;
    /// For `saved` and `finished`.
    RecordScreen::Notice hides() const;

private:
    std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
    Hook opened_, closed_;
};

} // namespace kesta
