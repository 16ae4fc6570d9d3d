/*
 * Plays the forms and the scale that menu-item buttons call on. A call is noted first and then
 * answered from the script a test has set, with chosen values written into the restaurant host's
 * choice state, where the buttons' code finds them.
 */
#include "restaurant_host/test_menu_item_host.h"

#include "platform/core/error.h"

namespace kesta::restaurant {

namespace {

QString opened(const QString& form, const ItemRef& item)
{
    return QString("%1 %2 %3 %4").arg(form, item.menu).arg(item.kind).arg(item.item);
}

} // namespace

// Overwrites these fields even where the script left them at their defaults, so earlier choices do
// not linger.
void TestMenuItemHost::apply(const ScriptedChoice& choice)
{
    ChoiceState& c = host_.choices();
    c.lnSizeprice = choice.sizePrice;
    c.lcSmemo = choice.smemo;
    c.lcSmemon = choice.smemon;
    c.lcOmemo = choice.omemo;
    c.lcOmemon = choice.omemon;
    c.lnOaddprice = choice.oaddprice;
    c.lcPmemo = choice.pmemo;
    c.lcPmemon = choice.pmemon;
    c.lnPaddprice = choice.paddprice;
}

bool TestMenuItemHost::chooseSizeAndTastes(const QString& form, const ItemRef& item, const QString& tasteSource)
{
    forms << opened(form, item) + " " + tasteSource;
    if (!sizesAndTastes)
        return false;
    // The choices are written whatever lRet says; an unset lRet then counts as a refusal.
    apply(*sizesAndTastes);
    return sizesAndTastes->lRet.value_or(false);
}

// An empty result comes from a missing script or from a script whose lRet is empty; only the
// latter changes the choices.
std::optional<bool> TestMenuItemHost::chooseSetMeal(const QString& form, const ItemRef& item)
{
    forms << opened(form, item);
    if (!setMeal)
        return std::nullopt;
    apply(*setMeal);
    return setMeal->lRet;
}

std::optional<Decimal> TestMenuItemHost::offerAddOn(const AddOnOffer& offer)
{
    offers.push_back(offer);
    return addOn;
}

void TestMenuItemHost::choosePairings(const QString& touchedName, const Decimal& counted, Rows& list)
{
    forms << QString("getvxmenui2 %1 %2").arg(touchedName, counted.toString(0));
    if (pairWith)
        pairWith(list);
    // Noted after the marking, so a test sees the list as the caller gets it back.
    pairingLists.push_back(list);
}

std::optional<TasteSet> TestMenuItemHost::chooseTasteSet(const QString& menu, int item, const QString& name)
{
    forms << QString("flavorform %1 %2 %3").arg(menu).arg(item).arg(name);
    return tasteSet;
}

Decimal TestMenuItemHost::readWeight(int port)
{
    scalePorts << port;
    // Each reading is used up, whichever port asks.
    return weights.isEmpty() ? Decimal() : weights.takeFirst();
}

Workspace& TestMenuItemHost::workspace()
{
    if (!screens)
        throw Error("這個畫面不開別的畫面");
    return *screens;
}

} // namespace kesta::restaurant
