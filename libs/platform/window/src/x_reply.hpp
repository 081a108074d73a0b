#pragma once
// Ownership of the replies and events that xcb hands out (malloc'd, freed with free).

#include <cstdlib>
#include <memory>

namespace skeinframe::window {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

template <class T>
using XReply = std::unique_ptr<T, FreeDeleter>;

}  // namespace skeinframe::window
