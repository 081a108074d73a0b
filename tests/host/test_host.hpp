#pragma once
// The end-to-end tests' host: the test kit's host, event lists and loader over the built
// Tallowin.clap, reached only through its exported `clap_entry`. Nothing of the plug-in's code
// is linked in.

#include "platform_clap/clap.hpp"
#include "platform_clap_testing/event_lists.hpp"
#include "platform_clap_testing/loaded_plugin.hpp"
#include "platform_clap_testing/test_host.hpp"

namespace host {

using namespace skeinframe::clap;
using skeinframe::clap::testing::AudioThread;
using skeinframe::clap::testing::InputList;
using skeinframe::clap::testing::OutputList;
using skeinframe::clap::testing::StereoBlock;
using skeinframe::clap::testing::TestHost;

/// The library's entry record (loaded once, kept for the process).
const clap_plugin_entry& entry();
/// The plug-in factory (after the caller's `init`).
const clap_plugin_factory& factory();

/// One Tallowin instance, from create and init to destroy.
class Plugin : public skeinframe::clap::testing::LoadedPlugin {
public:
    explicit Plugin(TestHost& host);
};

}  // namespace host
