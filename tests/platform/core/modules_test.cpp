#include "platform/core/error.h"
#include "platform/core/modules.h"

#include <gmock/gmock.h>

namespace kesta {
namespace {

using testing::HasSubstr;

// A module may leave names for its libraries to give, so one built without a library fails only as it is loaded.
TEST(Modules, LoadWithTheLibrariesTheyNeed)
{
    for (const auto& [module, entry] : {std::pair{"kesta-files", "kestaFileLibraries"},
                                        {"kesta-barcodes", "kestaBarcodeLibrary"},
                                        {"kesta-passwords", "kestaPasswordLibrary"},
                                        {"kesta-devices", "kestaDeviceModule"}})
        EXPECT_NO_THROW(moduleEntry(module, entry)) << module;
}

TEST(Modules, ThatAreMissingAreNamedInTheError)
{
    for (const auto& [module, entry] :
         {std::pair{"kesta-nowhere", "kestaFileLibraries"}, {"kesta-files", "kestaNothingOfThatName"}}) {
        try {
            moduleEntry(module, entry);
            ADD_FAILURE() << module << " gave " << entry;
        } catch (const Error& error) {
            // The system's text, which names what is missing, after the program's words.
            EXPECT_THAT(error.what(), HasSubstr("無法載入模組 " + std::string(module) + "：程式安裝不完整 (")) << entry;
        }
    }
}

} // namespace
} // namespace kesta
