#pragma once

namespace kesta {

class Site;

/// Copies the data, layouts, site programs and settings into this weekday's folder on the backup drive, replacing last
/// week's. The drive is a letter, or the folder where a disk is mounted. False if it stopped before copying; otherwise
/// the user has been told to start again, and the caller ends the program.
bool backup7(const Site& site);
/// The same, with the folder in square brackets in its messages.
bool backupcld(const Site& site);

} // namespace kesta
