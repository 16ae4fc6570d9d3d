#pragma once

#include "platform/db/rows.h"

#include <optional>
#include <utility>

class QWidget;

namespace kesta {

class Site;

/// The printer set-up button: our page set-up or the system's printer dialog, as the site has chosen. The printer and
/// the paper chosen there hold for later reports.
void setUpPrinter(Site& site, QWidget* parent);
/// Only which printer.
void choosePrinter(Site& site, QWidget* parent);
/// The page set-up or only the choice of printer, as `setting::printerChoiceIsSetup` says.
void getPrn(Site& site, QWidget* parent);

/// The first and the last page, in order; (0, 0) for all pages; nothing when the user does not want to print.
std::optional<std::pair<int, int>> askPageRange(Site& site, QWidget* parent);
/// "5-3" is (3, 5), "7-" is (7, 7) and "-4" is (1, 4). Without any number it is (0, 0).
std::pair<int, int> parsePageRange(const QString& text);
/// The older page-range window: the first and the last page, in order, out of `pages`.
std::optional<std::pair<int, int>> getpageno(Site& site, QWidget* parent, int pages = 100);

/// A button for a site's own action: a click runs the site program named after the button and "_click". A program
/// that is missing or fails says so and does nothing more.
QPushButton* udfbtn(Site& site, const QString& name, const QString& caption = "Command1");

/// The columns of what `setprinter` records.
namespace csResult {
inline const TextColumn src{"src", 20};
inline const TextColumn name{"name", 40};
inline const TextColumn value{"value", 80};
} // namespace csResult

/// The page set-up dialog. Once confirmed it gives a record of the choice, a row for each particular.
std::optional<Rows> setprinter(Site& site, QWidget* parent);
/// Writes the present paper, tray and copies over those that a layout file names.
void set92pzno(const Site& site, const QString& layout);

} // namespace kesta
