/*
 * Opens the booking screens on records picked from the sample data at the moment of opening, so no
 * record number is fixed here.
 */
#include "bookings/rules/attendances.h"
#include "gallery/exhibits.h"

namespace kesta {

void addBookingExhibits(Exhibits& exhibits)
{
    const Database& db = exhibits.site.db();
    exhibits.screens["pboclass"] = {[&db] { return Arguments{.key = db.lowest(boclass.tradeno).toString()}; }};
    exhibits.screens["pinclass"] = {[&db] { return Arguments{.key = db.lowest(inclass.tradeno).toString()}; }};
    exhibits.screens["getmoney3"] = {[&db] {
        // Takes the first attendance that has a gtradeno and an unpaid sum above zero. If there is
        // none, the screen opens without arguments.
        for (const Row& attendance : db.rows(from(inclass).where(!isEmpty(inclass.gtradeno))))
            if (unpaidOfAttendance(db, attendance) > Decimal())
                return Arguments{.more = attendanceTill(db, attendance)};
        return Arguments{};
    }};
    exhibits.screens["tickbackc2"] = {[&db] { return Arguments{.row = db.first(from(inclass))}; }};
    exhibits.screens["calendar"] = {[&exhibits] { return Arguments{.more = exhibits.site.today()}; }};
}

const ExhibitRegistration registration(addBookingExhibits);

} // namespace kesta
