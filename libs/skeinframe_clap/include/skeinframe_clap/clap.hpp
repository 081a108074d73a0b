#pragma once
// The plug-in shell, written once over any product: the three halves of an instance, the
// descriptor and the extensions it offers, for the binding layer's `clap::Instance`.

#include <memory>

#include "platform_clap/extension_info.hpp"
#include "platform_clap/host_handle.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_clap/clap_shared.hpp"
#include "skeinframe_clap/descriptor.hpp"
#include "skeinframe_clap/entry_holder.hpp"
#include "skeinframe_clap/main_thread.hpp"
#include "skeinframe_clap/processor.hpp"
#include "skeinframe_clap/skeinframe_plugin.hpp"

namespace skeinframe {

/// The shell's plug-in type for the product P.
template <SkeinframePlugin P>
struct Clap {
    using Shared = ClapShared;
    using MainThread = ClapMainThread<P>;
    using Processor = ClapProcessor<P>;

    /// The product's identity as the host sees it.
    static constexpr PluginIdentity identity() noexcept { return {P::ID, P::NAME, P::VENDOR, P::VERSION, P::FEATURES}; }
    /// The descriptor the entry holder keeps while initialised.
    static std::unique_ptr<Descriptor> get_descriptor() { return std::make_unique<Descriptor>(identity()); }

    /// The extensions looked up by exact id; any other id gives none.
    static constexpr clap::ExtensionSet declare_extensions() noexcept {
        clap::ExtensionSet s;
        s.params = true;
        s.state = true;
        s.audio_ports = true;
        s.note_ports = true;
        s.latency = true;
        s.gui = WithEditor<P>;
        s.timer_support = WithEditor<P>;
        return s;
    }

    static Result<std::unique_ptr<Shared>> new_shared(const clap::HostHandle&) {
        return ClapShared::make(P::PARAMS, P::ID);
    }
    static Result<std::unique_ptr<MainThread>> new_main_thread(const clap::HostHandle& host, Shared& shared) {
        return MainThread::make(host, shared);
    }
};

/// The entry of a library that holds the one plug-in of product P.
template <SkeinframePlugin P>
using ClapEntry = PluginEntry<Clap<P>>;

}  // namespace skeinframe
