#pragma once

// What the desktop's process panels and the launcher show: screens as boxes in lanes, joined by arrows.

#include "framework/library/menus.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace kesta {

/// Bars the way while a module is switched off.
struct ModuleGate {
    setting::Switch module;
    QString message;
};

struct FlowBox {
    enum class Kind { Basics, Work, Report };

    /// The id of the screen that it opens, which also names the button; "meb#2" is a second box for "meb".
    QString name;
    QString caption;
    QString icon;
    Kind kind;
    int lane;
    double row;
    /// The names of the boxes that its arrows lead to: in its own lane, or in one further right.
    QStringList leadsTo = {};
    std::optional<ModuleGate> gate = {};

    QString screen() const { return name.section(u'#', 0, 0); }
    /// The function whose rights apply.
    MenuCell cell() const;
};

struct FlowChart {
    QString title;
    QString icon;
    QStringList lanes;
    std::vector<FlowBox> boxes;
    std::optional<ModuleGate> gate = {};
    /// The lanes are numbered as steps.
    bool inSteps = true;
};

std::vector<FlowChart> processFlows();
FlowChart launcherFlow();
/// The member edition's launchers, by id.
std::map<QString, FlowChart> memberEditionFlows();

} // namespace kesta
