/*
 * Holds one process-wide Host, built on first use, which setHost replaces whole.
 */
#include "views/uieasy/host.h"

namespace uieasy {

namespace {

Host& slot() {
    static Host h;
    return h;
}

}  // namespace

void setHost(Host host) {
    slot() = std::move(host);
}

const Host& host() {
    return slot();
}

}  // namespace uieasy
