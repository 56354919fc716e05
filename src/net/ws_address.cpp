/*
 * Builds one ordered list of name and text pairs and uses it twice: as the record that
 * encrpyt::signMD5 signs with the salt, and as the query string of the address. Sharing the list
 * keeps the signed fields and the sent fields the same; only the sent values are percent-encoded.
 */
#include "net/ws_address.h"

#include <utility>
#include <vector>

#include "net/encrpyt.h"

namespace wsaddress {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string fieldText(const Value& v) {
    return v.isNil() ? std::string() : encrpyt::signedValueText(v);
}

}  // namespace

std::string percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Through unsigned char, because a plain char may be negative above 0x7F and the shift
        // below would then index outside kHex. The byte 0xE4 gives indexes 14 and 4, so "%E4".
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string signedUrl(std::string_view scheme, std::string_view host, const LoginQuery& query,
                      std::string_view salt) {
    // One value without the other counts as no reconnection, and then neither field is signed or
    // sent.
    const bool reconnect = !query.reconnectPlayerId.isNil() && !query.reconnectSign.isNil();
    std::vector<std::pair<std::string_view, std::string>> fields = {
        {"VXAccountId", fieldText(query.accountId)},
        {"VXAccountSign", fieldText(query.accountSign)},
        {"VXServerId", fieldText(query.serverId)},
    };
    if (reconnect) {
        fields.emplace_back("reconnectPlayerId", fieldText(query.reconnectPlayerId));
        fields.emplace_back("reconnectSign", fieldText(query.reconnectSign));
    }
    fields.emplace_back("VXTimeStamp", std::to_string(query.timeStamp));

    Ref<Table> record = Table::make();
    for (const auto& [name, text] : fields)
        record->set(name, text);
    std::string sign = encrpyt::signMD5(Value(record), salt);

    std::string url(scheme);
    url += "://";
    url += host;
    url += "/ws?";
    for (const auto& [name, text] : fields) {
        url += name;
        url += '=';
        url += percentEncode(text);
        url += '&';
    }
    // Outside the list, since a signature cannot cover itself; the loop has already left the
    // joining '&'.
    url += "VXSign=";
    url += sign;
    return url;
}

}  // namespace wsaddress
