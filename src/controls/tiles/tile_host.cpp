/*
 * Gives each slip table its one shared, constant instance, through which other code names its
 * columns; each constructor hands `Table` the table's name.
 */
#include "controls/tiles/tile_host.h"

namespace kesta::tiles {

SlipHeaderTable::SlipHeaderTable() : Table("", "outp_v") {}
const SlipHeaderTable outp_v;

SlipLineTable::SlipLineTable() : Table("", "opitem_v") {}
const SlipLineTable opitem_v;

RentalHeaderTable::RentalHeaderTable() : Table("", "rent_v") {}
const RentalHeaderTable rent_v;

RentalLineTable::RentalLineTable() : Table("", "rentitem_v") {}
const RentalLineTable rentitem_v;

} // namespace kesta::tiles
