// The libraries of workbooks and dBase tables, built as a module that the program loads with the first such file.

#include "platform/files/file_libraries.h"

namespace kesta {
KESTA_FUNCTION_MODULE(FileLibraries, KESTA_FILE_FUNCTIONS, kestaFileLibraries)
} // namespace kesta
