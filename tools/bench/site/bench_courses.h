#pragma once

#include "platform/db/database.h"

namespace kesta {

class Sample;

/// A class for each ten members, three registrations a member, thirty students a class, and a roll call of its
/// students for each three members: ten roll-call lines a member.
void addBenchCourses(Sample& sample, Transaction& tx);

} // namespace kesta
