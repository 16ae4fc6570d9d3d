#pragma once

#include <QString>

class QWidget;

namespace kesta {

class Site;

/// Edits a site program, and returns when the editor is closed.
void editProgram(Site& site, QWidget* parent, const QString& path);
/// The layout designer: edits a layout file beside a preview that follows the typing.
void editLayout(Site& site, QWidget* parent, const QString& layout);

} // namespace kesta
