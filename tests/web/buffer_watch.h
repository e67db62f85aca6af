#pragma once
// Watches the arrays made with new (std::nothrow) in a test binary: records their sizes from
// the last Reset, and can make one size fail, as when memory runs out.

#include <cstddef>
#include <vector>

namespace buffer_watch {
void Reset(); // forget the sizes, fail nothing
void FailSize(size_t bytes);
std::vector<size_t> Sizes();
} // namespace buffer_watch
