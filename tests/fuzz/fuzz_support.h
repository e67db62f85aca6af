// Helpers shared by the fuzz targets: a scratch folder of the process's own, where a target
// writes the input as the file that the code under test opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A folder made once per process under the system's temporary folder (removed at exit),
// ending in '/'.
const std::string& ScratchFolder();
// Writes bytes to ScratchFolder() + name (sub-folders are made); returns the full path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
void RemoveScratchFile(const std::string& name);

} // namespace fuzz
