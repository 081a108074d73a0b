#pragma once
// The stop for a position beyond a list of the product's definition (private to the library).

#include <cstddef>
#include <string>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

/// Stops the program with "index out of bounds: the len is {len} but the index is {index}".
[[noreturn]] inline void index_fault(std::size_t len, std::size_t index) {
    fatal("index out of bounds: the len is " + std::to_string(len) + " but the index is " + std::to_string(index));
}

}  // namespace skeinframe
