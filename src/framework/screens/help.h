#pragma once

#include <QString>

class QWidget;

namespace kesta {

/// The help window at that topic; nothing happens for a blank one.
void showHelp(QWidget& parent, const QString& topic);

} // namespace kesta
