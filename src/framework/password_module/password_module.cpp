// The library of password hashes and sealed secrets, built as a module that the program loads with the first of them.

#include "framework/library/password_library.h"

namespace kesta {
KESTA_FUNCTION_MODULE(PasswordLibrary, KESTA_PASSWORD_FUNCTIONS, kestaPasswordLibrary)
} // namespace kesta
