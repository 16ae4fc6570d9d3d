#pragma once

#include <QStringList>

namespace kesta {

class MainWindow;

/// Uses what an installation brings besides the program, each as the work uses it, on the site that the start opened
/// in the window: a site program in the worker, and the modules of passwords, workbooks, barcodes and devices. Nothing
/// of the site is changed. Gives a line for each, and the designer's line of the desktop, which the site's own program
/// of the desktop may have written; throws an Error that names the first that fails.
QStringList checkInstallation(const MainWindow& window);

} // namespace kesta
