#include "test_host.hpp"

namespace host {

const clap_plugin_entry& entry() { return skeinframe::clap::testing::load_entry(TALLOWIN_CLAP_PATH); }

// Callers hold their own init, so the lookup leaves the count alone.
const clap_plugin_factory& factory() { return skeinframe::clap::testing::factory_of(entry()); }

Plugin::Plugin(TestHost& host) : LoadedPlugin(host, entry(), TALLOWIN_CLAP_PATH, "labs.ostrel.tallowin") {}

}  // namespace host
