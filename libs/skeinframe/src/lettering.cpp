/*
 * Gives each thread one shared medium face and text object, made on first use and returned as
 * copies.
 */
#include "skeinframe/lettering.hpp"

#include "skeinframe_text/jost.hpp"

namespace skeinframe {

Lettering Lettering::shared() {
    thread_local const Lettering instance{std::make_shared<const Face>(Face::make(JOST_MEDIUM, 0)),
                                          Shared<Text>::make()};
    return instance;
}

}  // namespace skeinframe
