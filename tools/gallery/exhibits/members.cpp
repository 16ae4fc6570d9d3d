#include "gallery/exhibits.h"

#include "framework/library/custom_fields.h"

namespace kesta {

void addMemberExhibits(Exhibits& exhibits)
{
    exhibits.screens["lookudf"].arguments = [&site = exhibits.site] {
        return Arguments{.rows = customCaptions(site.db())};
    };
}

} // namespace kesta
