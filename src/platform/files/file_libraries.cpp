/*
 * Fetches the function table at the first call and keeps the reference.
 */
#include "platform/files/file_libraries.h"

namespace kesta {

const FileLibraries& fileLibraries()
{
    static const FileLibraries& loaded = moduleTable<FileLibraries>("kesta-files", fileLibrariesEntry);
    return loaded;
}

} // namespace kesta
