#pragma once

// What an ordering screen of the test host gives its menu-item buttons besides its grids: stand-ins for the choice,
// add-on, pairing and taste-set forms, the scale and the host's own keypad, which answer as a test scripts them and
// note how they were opened. It never ships.

#include "controls/restaurant/menu_item_host.h"

#include <QStringList>

#include <functional>

namespace kesta::restaurant {

/// What a size, taste or set-meal form chooses.
struct ScriptedChoice {
    std::optional<bool> lRet = true;
    Decimal sizePrice;
    QString smemo, smemon, omemo, omemon;
    Decimal oaddprice;
    QString pmemo, pmemon;
    Decimal paddprice;
};

class TestMenuItemHost : public MenuItemHost {
public:
    TestMenuItemHost(RestaurantHost& host, QString folder) : host_(host), folder_(std::move(folder)) {}

    /// What the forms choose; without a script, they are cancelled.
    std::optional<ScriptedChoice> sizesAndTastes, setMeal;
    /// The forms opened, as "vxbomadd1 M1 2 7 0": the form, the item and, for sizes and tastes, the taste source.
    QStringList forms;
    /// What `getitemg` takes, and the offers it was shown.
    std::optional<Decimal> addOn;
    std::vector<AddOnOffer> offers;
    /// Marks the pairing list as `getvxmenui2` does; the lists it was shown.
    std::function<void(Rows&)> pairWith;
    std::vector<Rows> pairingLists;
    std::optional<TasteSet> tasteSet;
    /// The readings the scale gives in turn, 0 once they run out.
    QList<Decimal> weights;
    QList<int> scalePorts;
    int lineKeypads = 0;
    Workspace* screens = nullptr;
    int port = 3;
    SerialPort* digits = nullptr;

    bool chooseSizeAndTastes(const QString& form, const ItemRef& item, const QString& tasteSource) override;
    std::optional<bool> chooseSetMeal(const QString& form, const ItemRef& item) override;
    std::optional<Decimal> offerAddOn(const AddOnOffer& offer) override;
    void choosePairings(const QString& touchedName, const Decimal& counted, Rows& list) override;
    std::optional<TasteSet> chooseTasteSet(const QString& menu, int item, const QString& name) override;
    Decimal readWeight(int port) override;
    void editLineQuantity() override { ++lineKeypads; }
    Workspace& workspace() override;
    int poleDisplayPort() const override { return port; }
    SerialPort* digitDisplay() override { return digits; }
    QString secondScreenFolder() const override { return folder_; }

private:
    void apply(const ScriptedChoice& choice);

    RestaurantHost& host_;
    QString folder_;
};

} // namespace kesta::restaurant
