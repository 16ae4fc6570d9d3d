#pragma once

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace kesta {

/// A device maker's shared library, such as a label printer's; destroying it unloads the library.
class DriverLibrary {
public:
    /// A text is passed as a C string in Big5.
    using Argument = std::variant<int, QString>;

    virtual ~DriverLibrary() = default;
    /// The result means nothing if the function has none. Throws an Error if the library lacks the function.
    virtual int call(const QString& function, const std::vector<Argument>& arguments) = 0;
};

/// Looks in the program's own folder, then where the system keeps libraries, never in the working folder or another
/// that users share: a library there would run its code on every desk. Where libraries do not end in ".dll", "x.dll"
/// stands for the system's own form of that name. Throws an Error that names a library which is absent.
std::unique_ptr<DriverLibrary> loadDriverLibrary(const QString& name);

} // namespace kesta
