#pragma once
// The plug-in's descriptor, built from the product's identity.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform_clap/plugin.hpp"

namespace skeinframe {

/// What a product tells the host about itself: all static texts.
struct PluginIdentity {
    std::string_view id;
    std::string_view name;
    std::string_view vendor;
    std::string_view version;
    std::span<const std::string_view> features;
};

/// The host's descriptor record with its own zero-terminated copies of the identity texts;
/// url, manual url, support url and description are empty, the feature list ends with null.
class Descriptor {
public:
    explicit Descriptor(const PluginIdentity& identity);
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    /// The record; valid as long as the descriptor.
    const clap::clap_plugin_descriptor* get() const noexcept { return &record_; }

private:
    std::string id_, name_, vendor_, version_;
    std::vector<std::string> features_;
    std::vector<const char*> feature_ptrs_;
    clap::clap_plugin_descriptor record_{};
};

}  // namespace skeinframe
