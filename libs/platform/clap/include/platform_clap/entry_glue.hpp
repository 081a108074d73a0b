#pragma once
// The entry and factory records of a plug-in library, made from the static functions of its
// entry holder H:
//
//   static bool H::init(const char* plugin_path) noexcept;
//   static void H::deinit() noexcept;
//   static const void* H::get_factory(const char* factory_id) noexcept;
//   static std::uint32_t H::plugin_count() noexcept;
//   static const clap_plugin_descriptor* H::plugin_descriptor(std::uint32_t index) noexcept;
//   static const clap_plugin* H::create_plugin(const clap_host* host, const char* plugin_id) noexcept;
//
// The library exports `extern "C" const clap_plugin_entry clap_entry = entry_of<H>();`, and
// H::get_factory hands out `&factory_of<H>` for the plug-in factory's id.

#include <cstdint>

#include "platform_clap/entry.hpp"
#include "platform_clap/factory.hpp"
#include "platform_clap/version.hpp"

namespace skeinframe::clap {

namespace detail {
template <class H>
struct FactoryGlue {
    static std::uint32_t count(const clap_plugin_factory*) noexcept { return H::plugin_count(); }
    static const clap_plugin_descriptor* descriptor(const clap_plugin_factory*, std::uint32_t index) noexcept {
        return H::plugin_descriptor(index);
    }
    static const clap_plugin* create(const clap_plugin_factory*, const clap_host* host, const char* id) noexcept {
        return H::create_plugin(host, id);
    }
};
}  // namespace detail

/// The plug-in factory record of holder H.
template <class H>
inline constexpr clap_plugin_factory factory_of{&detail::FactoryGlue<H>::count, &detail::FactoryGlue<H>::descriptor,
                                                &detail::FactoryGlue<H>::create};

/// The entry record of holder H, announcing CLAP 1.2.2.
template <class H>
constexpr clap_plugin_entry entry_of() noexcept {
    return clap_plugin_entry{CLAP_VERSION, &H::init, &H::deinit, &H::get_factory};
}

}  // namespace skeinframe::clap
