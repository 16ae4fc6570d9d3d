#pragma once

#include "framework/screens/screen.h"

namespace kesta {

/// Any screen that is neither an editor, a list nor a report: parameters, a batch run, a settings page.
///
/// Its fields can be typed at once. Their values stand in `screen.record()`, which starts as a copy of
/// `arguments.row` if there is one, and which the opener gets back in `Result::row`.
struct Dialog {
    enum class Foot { OkAndQuit, Ok, Quit, None };

    QString caption;
    Element form;
    /// Runs on OK. A refusal keeps the dialog open; otherwise it closes with `screen.result()`.
    Check accept;
    /// In place of just quitting.
    Hook quit;
    Foot foot = Foot::OkAndQuit;
    QString okCaption;
    QString quitCaption;
    /// More buttons, at the left of the foot.
    Elements buttons;
    /// F3 ends it as it saves a document: by OK, or by quitting where there is no OK.
    bool endsByF3 = false;
    /// Rows that it shows from its start, each with what takes them: read before `opened`, on a server with what its
    /// boxes start from.
    std::vector<std::pair<Query, std::function<void(Rows)>>> startingRows;
    /// Before it shows.
    Hook opened;
    WindowOptions window;
};

/// An `accept` that hands back what that box holds as the key.
Check answerWith(const TextColumn& column);

/// For `accept`: OK runs the action, and the dialog stays for the next time.
Check staysOpen(Hook action);

std::unique_ptr<Screen> makeScreen(const Opening& opening, Dialog declared);

} // namespace kesta
