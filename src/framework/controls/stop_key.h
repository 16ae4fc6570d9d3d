#pragma once

#include <QObject>

namespace kesta {

/// Notices F4 for as long as it lives, whichever window has the keyboard.
class StopKey : public QObject {
public:
    StopKey();

    bool wasPressed();

private:
    bool eventFilter(QObject*, QEvent* event) override;

    bool polling_ = false;
    bool pressed_ = false;
};

} // namespace kesta
