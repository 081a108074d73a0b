#pragma once
// The half of an instance that every thread reads for the instance's whole life.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "skeinframe_base/result.hpp"
#include "skeinframe_bridge/processing_flag.hpp"
#include "skeinframe_clap/param_ids.hpp"

namespace skeinframe {

/// Created first, before the other halves.
struct ClapShared {
    /// The host-id table of the product's parameters; read-only after construction.
    ParamIds ids;
    /// Set by start_processing, cleared by stop_processing (audio thread); read by the main thread.
    ProcessingFlag processing;
    /// Parameter flushes and process calls so far, of either thread: each drains the editor's
    /// link, so the main thread sees from it whether the host answered a request for a flush.
    std::atomic<std::uint32_t> drains{0};

    /// The shared half over `params`. A table with a missing or repeated id writes one line to
    /// standard error (the plug-in id, ": " and the detail) and fails with "invalid parameter
    /// table (details on stderr)".
    static Result<std::unique_ptr<ClapShared>> make(std::span<const ParamSpec> params, std::string_view plugin_id);
};

/// Writes one line to standard error: the plug-in id, ": " and the detail.
void write_detail(std::string_view plugin_id, std::string_view detail);

}  // namespace skeinframe
