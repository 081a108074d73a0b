// The library's one export: the CLAP entry over Tallowin's plug-in.

#include "platform_clap/entry_glue.hpp"
#include "skeinframe_clap/clap.hpp"
#include "tallowin/plugin.hpp"

static_assert(skeinframe::SkeinframePlugin<tallowin::TallowinPlugin>);
static_assert(skeinframe::clap::Shell<skeinframe::Clap<tallowin::TallowinPlugin>>);

extern "C" __attribute__((visibility("default"))) const skeinframe::clap::clap_plugin_entry clap_entry =
    skeinframe::clap::entry_of<skeinframe::ClapEntry<tallowin::TallowinPlugin>>();
