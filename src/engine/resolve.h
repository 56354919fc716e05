#pragma once
// Host lookup for the HTTP and WebSocket clients. An IP literal needs no lookup, so it skips
// Asio's resolver, which runs getaddrinfo on a private thread; a name goes through it.

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <string>
#include <utility>

namespace engine {

template <class Handler>
void resolveHost(boost::asio::ip::tcp::resolver& resolver, const std::string& host, uint16_t port,
                 Handler&& handler) {
    using tcp = boost::asio::ip::tcp;
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(host, ec);
    if (!ec) {
        auto results = tcp::resolver::results_type::create(tcp::endpoint(address, port), host,
                                                           std::to_string(port));
        boost::asio::post(resolver.get_executor(),
                          [h = std::forward<Handler>(handler), results]() mutable {
                              h(boost::system::error_code{}, std::move(results));
                          });
        return;
    }
    resolver.async_resolve(host, std::to_string(port), tcp::resolver::numeric_service,
                           std::forward<Handler>(handler));
}

}  // namespace engine
