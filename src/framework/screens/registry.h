#pragma once

#include "framework/screens/screen.h"

#include <QStringList>

namespace kesta {

class ScriptEngine;

/// Every screen of the program, by id. A declaration is evaluated each time its screen is opened.
class Registry {
public:
    using Factory = std::function<std::unique_ptr<Screen>(const Opening&)>;

    /// `declare` gives one of the families' declarations, and takes either nothing or `const Opening&`.
    template <class Declare>
    void add(const QString& id, Declare declare)
    {
        addFactory(id, [declare](const Opening& opening) { return makeScreen(opening, declared(declare, opening)); });
    }
    void addFactory(const QString& id, Factory factory);

    bool has(const QString& id) const { return factories_.contains(id); }
    QStringList ids() const;
    std::unique_ptr<Screen> make(const Opening& opening) const { return factories_.at(opening.id)(opening); }

    template <class Declare>
    static auto declared(const Declare& declare, const Opening& opening)
    {
        if constexpr (std::invocable<Declare>)
            return declare();
        else
            return declare(opening);
    }

    /// Gives a screen's site program the procedures that it may call.
    std::function<void(ScriptEngine&, Screen&)> equipScripts;

private:
    std::map<QString, Factory> factories_;
};

} // namespace kesta
