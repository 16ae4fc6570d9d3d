#pragma once

#include <QStringList>

namespace kesta {

class Site;

/// Uses what an installation brings besides the program, each as the work uses it, on the site that the start opened:
/// a site program in the worker, and the modules of passwords, workbooks, barcodes and devices. Nothing of the site is
/// changed. Gives a line for each; throws an Error that names the first that fails.
QStringList checkInstallation(Site& site);

} // namespace kesta
