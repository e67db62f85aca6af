#pragma once
// Opening the program's own files for reading.

#include <cstdio>

namespace host {

// Opens path for reading (mode as for fopen: "r" or "rb") without ever waiting, and only when
// it names a regular file: a folder, FIFO, device or socket in its place counts as missing.
// Null when there is no such file, it cannot be opened or it is not a regular file.
std::FILE* OpenRegularFile(const char* path, const char* mode);

} // namespace host
