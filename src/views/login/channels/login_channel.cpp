/*
 * Keeps the login factories in one map keyed by channel id, filled by registration objects and
 * read by lookup.
 */
#include "views/login/channels/login_channel.h"

#include <map>
#include <utility>

namespace {

std::map<std::string, LoginChannelFactory, std::less<>>& modules() {
    // Built on first use, so registrations in static initialisers of other files work in whatever
    // order those run.
    static std::map<std::string, LoginChannelFactory, std::less<>> byChannel;
    return byChannel;
}

}  // namespace

LoginChannelRegistration::LoginChannelRegistration(std::string channel,
                                                   LoginChannelFactory factory) {
    // A second registration of the same id replaces the first.
    modules()[std::move(channel)] = std::move(factory);
}

const LoginChannelFactory* findLoginChannel(std::string_view channel) {
    auto it = modules().find(channel);
    return it == modules().end() ? nullptr : &it->second;
}
