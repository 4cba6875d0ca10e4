#pragma once

#include <cstddef>

namespace Tarrowind::Bench {

// Heap allocations made through operator new (every form) since the process started. The
// benchmark executable replaces the global operator new and delete to count them.
std::size_t AllocationCount();

}  // namespace Tarrowind::Bench
