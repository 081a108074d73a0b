/*
 * Hands out the queued menu requests and leaves the queue empty.
 */
#include "skeinframe_host_native/menu.hpp"

#include <utility>

namespace skeinframe::menu {

std::vector<MenuRequest> take() { return std::exchange(QUEUE, {}); }

}  // namespace skeinframe::menu
