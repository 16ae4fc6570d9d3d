#pragma once

namespace kesta {

class Settings;
class Site;

/// What a new site starts with: login and the wizard modules off, a letter for each kind of document number.
void applyInitialSettings(Settings& settings);

/// Creates, empty, those of the site's own containers that do not exist.
void createMissingContainers(const Site& site);
/// Builds anew, empty, those of the site's own containers that are missing or not as the catalogue says: for data that
/// hold nothing of a club, such as those that a start was stopped in building.
void buildEmptyDataWhole(const Site& site);
/// Whether the stored containers have the catalogue's structure.
bool isStructureCurrent(const Site& site);

/// Makes whatever a working folder without a settings file lacks: folders, containers and the settings themselves.
/// Existing data are never touched; if they hold users, login is switched on.
void setUpSite(Site& site);

} // namespace kesta
