#pragma once

// One column of another table is read with Reader::lookUp, or for whole lists with Query::lookUp. These are the
// look-ups that do more.

#include "platform/db/database.h"

namespace kesta {

/// "男", "女" or "公司" for a member's sex code; "" for any other.
QString sexName(Decimal code);
/// The same by member code; "" if there is no such member.
QString getsex(const Reader& db, const QString& memberCode);

/// The user-defined fields of a row that has `udfcap1`, `udffld1` and so on, in 100 bytes: "血型=A／興趣=游泳".
QString getudf(const Row& row);
/// The same by member code; "" if there is no such member.
QString getudf(const Reader& db, const QString& memberCode);
/// The member's columns that getudf reads.
Columns udfColumns();

/// The columns, run together, of at most `count` rows that have the key; when `count` is above 1 each is followed by a
/// comma. A number column gives the last such row's number instead.
QString getbfldname(const Reader& db, const Column& key, const Value& value, const Columns& columns, int count);

} // namespace kesta
