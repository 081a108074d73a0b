/*
 * Sets BITS in the x86 MXCSR register while a FlushToZero lives and writes back the value saved at
 * construction when it dies, so nested guards unwind in order; on other targets current() is 0 and
 * nothing changes.
 */
#include "skeinframe_clap/flush_to_zero.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define SKEINFRAME_HAS_MXCSR 1
#endif

namespace skeinframe {

unsigned FlushToZero::current() noexcept {
#ifdef SKEINFRAME_HAS_MXCSR
    return _mm_getcsr();
#else
    return 0;
#endif
}

FlushToZero::FlushToZero() noexcept : saved_(current()) {
#ifdef SKEINFRAME_HAS_MXCSR
    _mm_setcsr(saved_ | BITS);
#endif
}

FlushToZero::~FlushToZero() {
#ifdef SKEINFRAME_HAS_MXCSR
    _mm_setcsr(saved_);
#endif
}

}  // namespace skeinframe
