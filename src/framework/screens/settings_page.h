#pragma once

#include "framework/controls/field.h"
#include "framework/library/numbering.h"
#include "framework/screens/screen.h"

namespace kesta {

/// A dialog whose fields are settings. OK writes them to the settings file, and only then do they count.
/// It opens on the page `arguments.page`, counted from 1.
struct SettingsPage {
    QString caption;
    Element form;
    /// The last word on the edited settings; a refusal keeps the dialog open.
    std::function<Verdict(Screen&, Settings&)> complete;
    /// Shown after the save.
    QString savedMessage;
    /// If given, the operation log notes the start and the end of a save under it.
    QString logCommand;
    QString okCaption;
    QString quitCaption;
    WindowOptions window;
};

std::unique_ptr<Screen> makeScreen(const Opening& opening, SettingsPage declared);

/// One setting with its caption. Its kind decides the control, which is named "mark<group>_<position>", or as the
/// setting is.
class Setting {
public:
    /// Options, stored as '0', '1' ...; anything else shows the first.
    Setting(QString caption, setting::Place place, const QStringList& options);
    /// A check box.
    Setting(QString caption, setting::Switch which);
    Setting(QString caption, setting::Text which);
    Setting(QString caption, setting::Named which);
    /// Takes only a whole number within the setting's bounds.
    Setting(QString caption, setting::NamedNumber which);
    Setting(QString caption, setting::Number which);
    Setting(QString caption, setting::Amount which, int decimals);
    /// A list of the numbers from 0 to `most`.
    static Setting upTo(QString caption, setting::Number which, int most);

    /// A remark or a unit behind the control.
    Setting& note(QString text);
    Setting& width(int characters);
    Setting& dropDown();

    Built build(Screen& screen) const;

private:
    Setting& field(std::function<void(Field&)> change);

    std::function<Field(Screen&)> make_;
    std::vector<std::function<void(Field&)>> changes_;
    QString note_;
};

/// A sample of a colour, and the button that changes it.
struct ColourSetting {
    QString caption;
    setting::Colour which;
    QString sampleText = {};
    /// Counts from the moment it is chosen, even if the dialog is then given up.
    bool atOnce = false;

    Built build(Screen& screen) const;
};

/// How some kinds of document are numbered: mode, prefix and the last number given. A changed last number is stored as
/// soon as its box is left.
struct NumberingTable {
    struct Line {
        QString caption;
        Numbering numbering;
        QStringList modes;
    };

    NumberingTable(std::initializer_list<Line> lines) : lines(lines) {}
    Built build(Screen& screen) const;

    std::vector<Line> lines;
};

} // namespace kesta
