#pragma once

// Payments of three members, for the tests of reports.

#include "platform/db/rows.h"

namespace kesta::sample {

inline const TextColumn code{"ctmno"};
inline const TextColumn name{"ctmname"};
inline const DateColumn day{"datadate"};
inline const NumberColumn paid{"tpay"};
inline const TextColumn remark{"rem"};

/// Members 001 to 003, each with that many payments of 1000, 1001, 1002 ...
inline Rows payments(int each)
{
    Rows rows(Columns{code, name, day, paid, remark});
    const QStringList names{"王小明", "李美玲", "陳志豪"};
    for (int member = 0; member < names.size(); ++member) {
        for (int payment = 0; payment < each; ++payment) {
            Row& row = rows.add();
            row[code] = "00" + QString::number(member + 1);
            row[name] = names[member];
            row[day] = Date(2026, 3, 1);
            row[paid] = 1000 + payment;
        }
    }
    return rows;
}

/// With 30 payments each it fills three pages, and the totals are 30,435 and 91,305.
inline constexpr const char* groupedList = R"(
title: 繳費明細表
criteria:
  - [會員, cFrom, cTo]
columns:
  - [代號, ctmno]
  - [姓名, ctmname]
  - [金額, tpay, amount, sum]
  - [備註, rem]
groups:
  - by: ctmno
    heading: "會員 {ctmname}"
)";

} // namespace kesta::sample
