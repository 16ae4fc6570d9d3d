#pragma once

// Cases: a matter taken up for a customer, with the log of its handling.

#include "framework/library/site.h"
#include "schema/schema.h"

namespace kesta {

/// Whole years from the birth date to the date; 0 without a birth date. No table keeps a member's age.
int yearsOld(Date birthdate, Date at);

/// What the case screen and its print show of the case's member; all empty, and age 0, without one.
struct CaseMember {
    QString name, address, phone, sex;
    int age = 0;
};
CaseMember caseMember(const Reader& db, const QString& code, Date today);

} // namespace kesta
