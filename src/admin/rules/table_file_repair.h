#pragma once

// Repairs to the headers of DBF table files and their memo files, such as those that imports read.

#include <QByteArray>
#include <QString>

namespace kesta {

class Site;

/// The results of `UFIXDBF` that are no table type.
namespace repair {
inline constexpr int sound = 0;
inline constexpr int fileNotFound = -2;
inline constexpr int accessDenied = -5;
inline constexpr int tooShort = -11;
inline constexpr int unknownType = -12;
inline constexpr int badLengths = -13;
} // namespace repair

/// Makes the record count agree with the file's size, and gives the table's type byte if that changed it.
int UFIXDBF(const QString& path);
/// Makes the number of the next free block agree with the memo file's size.
int UFIXFPT(const QString& path);
/// Repairs type byte and record count, and gives the number of repairs: -1 if no file was named or chosen, -2 if it
/// cannot be opened. The copy is a ".FIX" file beside it.
int FixTable(const Site& site, const QString& file, bool makeCopy, bool showSteps);

// Numbers as bytes: a word has its low byte first, the other two the most significant one.
QByteArray Dec2Word(int number);
int Word2Dec(const QByteArray& bytes);
QByteArray ToMSBLSB(qint64 number, int count = 1);
qint64 UnMSBLSB(const QByteArray& bytes);

} // namespace kesta
