#pragma once

// Whatever touches data is tested on both engines:
//
//     class Payments : public EngineTest { ... TestLocation place{GetParam(), containers}; ... };
//     KESTA_ON_BOTH_ENGINES(Payments);
//     TEST_P(Payments, ...)

#include "platform/db/database.h"
#include "support/main/printers.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kesta {

enum class Engine { Sqlite, Postgres };

void PrintTo(Engine engine, std::ostream* out);

using EngineTest = testing::TestWithParam<Engine>;

#define KESTA_ON_BOTH_ENGINES(Suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(kesta::Engine::Sqlite, kesta::Engine::Postgres),                 \
                             testing::PrintToStringParamName())

class TestServerDatabase;

/// A place for data that is thrown away with this object, which must outlive every Database on it. For PostgreSQL it
/// is a database on the server that KESTA_TEST_POSTGRES names; without that variable the test fails.
class TestLocation {
public:
    /// The given containers are there, built and empty. That is cheap: they are built once in a process.
    explicit TestLocation(Engine engine, const std::vector<const Container*>& containers = {});
    TestLocation(const TestLocation&) = delete;
    ~TestLocation();

    /// A working folder, on either engine. The container files lie in its "data". It lies alone in a scratch folder
    /// that goes with this object, and so does whatever a test puts beside it: a copy of it, a link to it.
    QString folder() const { return folder_.filePath("club"); }
    const Location& location() const { return location_; }

private:
    QTemporaryDir folder_;
    Location location_;
    std::unique_ptr<TestServerDatabase> database_;
};

} // namespace kesta
