#pragma once

// The parts of the desktop that inform rather than lead somewhere.

#include "framework/screens/screen.h"

namespace kesta {

/// The site's own picture for a part of the desktop; null unless it has one and wants it shown.
QPixmap customPicture(const Site& site, setting::Text name);

/// The home picture beside the bulletins that were published when the desktop opened.
QWidget* homePage(Screen& screen);
/// Stands still while the program is busy.
QWidget* noticeStrip(Screen& screen);
/// Today and tomorrow, for a dark ground.
QWidget* calendar(const Site& site);
/// Who has logged in, when and where, for a dark ground.
QWidget* loginFacts(const Site& site);

} // namespace kesta
