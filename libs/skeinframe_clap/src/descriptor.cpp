/*
 * Copies a plug-in identity into owned strings and fills a CLAP descriptor record whose text
 * pointers point into those strings. The record is therefore valid only while this Descriptor
 * lives.
 */
#include "skeinframe_clap/descriptor.hpp"

#include "platform_clap/version.hpp"

namespace skeinframe {

Descriptor::Descriptor(const PluginIdentity& identity)
    : id_(identity.id),
      name_(identity.name),
      vendor_(identity.vendor),
      version_(identity.version),
      features_(identity.features.begin(), identity.features.end()) {
    // Pointers are taken after features_ is fully built, since c_str pointers last only while the
    // vector is left unchanged.
    for (const std::string& f : features_) feature_ptrs_.push_back(f.c_str());
    // CLAP reads the feature list up to a null pointer.
    feature_ptrs_.push_back(nullptr);
    record_.clap_version = clap::CLAP_VERSION;
    record_.id = id_.c_str();
    record_.name = name_.c_str();
    record_.vendor = vendor_.c_str();
    // Unused texts are empty strings rather than null.
    record_.url = "";
    record_.manual_url = "";
    record_.support_url = "";
    record_.version = version_.c_str();
    record_.description = "";
    record_.features = feature_ptrs_.data();
}

}  // namespace skeinframe
