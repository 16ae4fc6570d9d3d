#include "gallery/exhibits.h"

namespace kesta {

namespace {

std::vector<void (*)(Exhibits&)>& registeredExhibits()
{
    static std::vector<void (*)(Exhibits&)> adders;
    return adders;
}

} // namespace

ExhibitRegistration::ExhibitRegistration(void (*add)(Exhibits&))
{
    registeredExhibits().push_back(add);
}

Exhibits allExhibits(Site& site)
{
    // Each module says what it says of its own screens and layouts, so the order does not matter.
    Exhibits exhibits{site};
    for (const auto add : registeredExhibits())
        add(exhibits);
    return exhibits;
}

} // namespace kesta
