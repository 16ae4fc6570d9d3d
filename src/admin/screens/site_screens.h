#pragma once

// The screens that a site is run with, by the file that declares them.

namespace kesta {

class Registry;

void addUserScreens(Registry& registry);
void addBulletinScreens(Registry& registry);
void addDesktopScreens(Registry& registry);
void addEditionLaunchers(Registry& registry);
void addSettingsScreens(Registry& registry);
void addWizardSettingsScreen(Registry& registry);

} // namespace kesta
