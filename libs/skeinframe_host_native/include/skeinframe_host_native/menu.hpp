#pragma once
// Menu requests for the open editor window of this thread: the editor window carries them out
// on its next timer tick.

#include <cstdint>
#include <vector>

namespace skeinframe::menu {

/// One menu request.
enum class MenuRequest : std::uint8_t { Undo = 0, Redo = 1 };

/// The requests not yet carried out, oldest first; per thread (the window's thread).
inline thread_local std::vector<MenuRequest> QUEUE;

/// Asks for a request to be carried out.
inline void push(MenuRequest request) { QUEUE.push_back(request); }

/// Takes every waiting request, leaving the queue empty.
std::vector<MenuRequest> take();

}  // namespace skeinframe::menu
