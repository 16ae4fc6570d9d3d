#pragma once

namespace kesta {

class Settings;
class Site;

/// What a new site starts with: login and the wizard modules off, a letter for each kind of document number.
void applyInitialSettings(Settings& settings);

/// Makes whatever a working folder without a settings file lacks: folders, containers and the settings themselves.
/// Existing data are never touched; if they hold users, login is switched on.
void setUpSite(Site& site);

} // namespace kesta
