#pragma once

#include <QStringList>

namespace kesta {

class Site;

// Texts are Unicode whatever code page they came from, so only the forms of the characters are left to convert.
QString big2gb(const QString& text, bool simplify);
QString gb2big(const QString& text);
/// Converts every text of the table, after a safety copy: "BIG" to traditional forms, "GB" to simplified ones.
void setdb_code(const Site& site, const QString& table, const QString& kind);

/// The field of that number, counted from 1; "" if there is none.
QString getMarkStr(const QString& text, const QString& separator, int number);
/// The first `count` pieces, filled up with empty ones. A blank separator is one blank.
QStringList M_Carray(const QString& text, const QString& separator, int count);

} // namespace kesta
