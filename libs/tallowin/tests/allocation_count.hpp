#pragma once
// Every allocation through operator new in this test program is counted (engine_alloc_test.cpp
// replaces the global operators).

/// The number of allocations so far.
long allocation_count();
