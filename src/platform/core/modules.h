#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace kesta {

/// Where the program's own modules and helper programs are looked for: its private folder among the libraries beside
/// its own folder, as the build lays them out and a package installs them, and then its own folder. Both are found
/// from where the program is, wherever it is installed.
QStringList programFolders();

/// The entry of one of the program's own modules, which hold what only some of the work needs, so that the program
/// starts without their libraries. It is loaded from the program's folders at the first call,
/// and never unloaded: what it made may outlive any owner. Throws an Error that names the module when it is not there.
QFunctionPointer moduleEntry(const QString& module, const char* entry);

/// What a module's entry hands over: a table that lives as long as the program.
template <typename Table>
const Table& moduleTable(const QString& module, const char* entry)
{
    using Entry = const Table* (*)();
    return *reinterpret_cast<Entry>(moduleEntry(module, entry))();
}

/// The table of a module that only passes a library's functions on (see KESTA_FUNCTION_TABLE), loaded at the first
/// call and kept.
template <typename Table>
const Table& libraryTable(const QString& module, const char* entry)
{
    static const Table& loaded = moduleTable<Table>(module, entry);
    return loaded;
}

} // namespace kesta

// A module that only passes a library's functions on is described by a list of their names, `LIST(F)` calling `F`
// with each: the program holds a table of them, each of its function's own type, and the module fills it. Only the
// module links the library; the program needs no more than its header.
#define KESTA_FUNCTION_MEMBER(name) decltype(&::name) name;
#define KESTA_FUNCTION_ADDRESS(name) &::name,

/// Declares the table `Table` of the functions in `LIST`.
#define KESTA_FUNCTION_TABLE(Table, LIST)                                                                              \
    struct Table {                                                                                                     \
        LIST(KESTA_FUNCTION_MEMBER)                                                                                    \
    };

/// Defines, in the module, the entry `entry` that hands over the table `Table` of the functions in `LIST`.
#define KESTA_FUNCTION_MODULE(Table, LIST, entry)                                                                      \
    extern "C" Q_DECL_EXPORT const Table* entry()                                                                      \
    {                                                                                                                  \
        static const Table table{LIST(KESTA_FUNCTION_ADDRESS)};                                                        \
        return &table;                                                                                                 \
    }
