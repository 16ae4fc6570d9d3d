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

/// How a collection or a take-out gets its tickets, which its scan box and "整批建立" share: one number at a time,
/// which the rules may refuse, or a run of the batch dialog.
struct TicketEntry {
    const TextColumn& box; ///< the scan box, which keeps the focus
    QString batchDialog;
    const Table& lines;
    /// Where the lines start again after a run.
    ColumnRef rewindTo = {};
    std::function<Verdict(Screen&, const QString& number)> addNumber;
    std::function<void(Screen&, const QStringList& numbers, const QString& type)> addRun;
    /// The document's totals, after either.
    std::function<void(Screen&)> addUp;
};

/// The scan box "條碼編號": in new and edit mode its number goes onto the document, or its refusal is shown.
Field scanBox(const TicketEntry& entry);
/// "整批建立": the run that the batch dialog makes goes onto the document.
Button batchButton(const TicketEntry& entry);

} // namespace kesta
