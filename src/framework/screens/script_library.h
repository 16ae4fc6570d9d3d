#pragma once

namespace kesta {

class ScriptEngine;
class Site;

/// Gives a site program the procedure library under its house names, and the working values and named settings as
/// variables (`_xtoday`, `_xnowuser`, `_xtitle` ...). Passwords and secrets are not among them. Sets the site's time
/// limit.
void defineLibrary(ScriptEngine& engine, Site& site);

} // namespace kesta
