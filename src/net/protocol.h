#pragma once
// protocol: the request catalogue, the one place that knows the wire fields of every request to
// the game server. A sender names a request and passes its values as plain arguments; the builder
// of that name stores them under the server's field names and adds the request's fixed fields.
//
// Builders are rows of one declarative table (protocol_table.cpp): the field names in argument
// order, the fixed fields, and whether the request is an account request. An absent (nil) or
// missing argument leaves its field out; extra arguments are ignored. Values pass through
// unchanged (tables by reference) except for the fields marked below. The names are the
// server's, misspellings included ("task/finsh", "guildCamp/garrsion", "trunTable/trun").
// Developer requests exist only when GAME_DEVELOPER_BUILD is defined.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/error_hook.h"
#include "base/value.h"

namespace protocol {

// The members of `app` that builders copy into fixed fields. They are read at every build, since
// the native SDK may replace the package and device ids after start-up.
struct AppValues {
    Value packageId;    // PACKAGE_ID, sent as packageId
    Value deviceId;     // DEVICE_ID, sent as deviceCode
    Value platformStr;  // PLATFORM_STR ("ios" or "android"), sent as clientType
    Value subChannel;   // SUB_CHANNEL, nil when the build has none
};

enum class FieldKind : uint8_t {
    Plain,
    // A map (item id to count ...) sent with every key as text, so that the JSON writer writes an
    // object even when its keys happen to be 1..n. The caller's map is not changed.
    TextKeyMap,
    // The caller's channelParam record: its member subChannel is set to SUB_CHANNEL first (the
    // caller's record itself changes).
    ChannelParam,
};

struct Field {
    constexpr Field() = default;
    constexpr Field(const char* n, FieldKind k = FieldKind::Plain) : name(n), kind(k) {}
    std::string_view name;
    FieldKind kind = FieldKind::Plain;
};

constexpr Field textKeys(const char* name) {
    return Field(name, FieldKind::TextKeyMap);
}
constexpr Field withSubChannel(const char* name) {
    return Field(name, FieldKind::ChannelParam);
}

// Fixed fields, added after the argument fields in this order.
enum class Fixed : uint16_t {
    None = 0,
    ZeroAccount = 1 << 0,  // VXAccountId = 0, VXAccountSign = 0 (account posts before login)
    DeviceIds = 1 << 1,    // idfa = "", imei = ""
    PackageId = 1 << 2,    // packageId = PACKAGE_ID
    DeviceCode = 1 << 3,   // deviceCode = DEVICE_ID
    ClientType = 1 << 4,   // clientType = PLATFORM_STR
    WashIdxs = 1 << 5,     // washIdxs = the list 0, 1, 2, 3, 4
};
constexpr Fixed operator|(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr bool has(Fixed set, Fixed flag) {
    return (static_cast<uint16_t>(set) & static_cast<uint16_t>(flag)) != 0;
}

// Account requests: their reply data is merged under "account", with the sent fields filled in
// where the reply lacks them, so the sender keeps a copy of the record.
enum class RequestKind : uint8_t { Plain, Account };

inline constexpr size_t kMaxFields = 6;

// The wrap key of account requests.
inline constexpr std::string_view kAccountWrapKey = "account";

// What a builder gives back.
struct ProtocolData {
    Value record;              // the parameter record
    std::string_view wrapKey;  // kAccountWrapKey for account requests, else empty
    bool keepParams = false;   // true for account requests
};

// One builder: a row of the table.
struct RequestDef {
    constexpr RequestDef(std::string_view n, std::initializer_list<Field> f, Fixed fx = Fixed::None,
                         RequestKind k = RequestKind::Plain)
        : name(n), fixed(fx), kind(k) {
        if (f.size() > kMaxFields) throw std::logic_error("RequestDef: too many fields");
        size_t i = 0;
        for (const Field& field : f)
            fields[i++] = field;
        fieldCount = f.size();
    }

    std::string_view name;
    std::array<Field, kMaxFields> fields{};
    size_t fieldCount = 0;
    Fixed fixed = Fixed::None;
    RequestKind kind = RequestKind::Plain;

    ProtocolData build(Args args, const AppValues& app) const;
};

// The programming error of a name without a builder; it carries the sender's stack trace.
class ProtocolError : public ClientError {
public:
    using ClientError::ClientError;
};

// The builder of a request name, or null.
const RequestDef* find(std::string_view name);

// Every request name of this build, sorted.
std::vector<std::string_view> names();

// Builds the record of a request. A name without a builder throws ProtocolError with the text
// " net/protocol has not protocol: <name>".
ProtocolData build(std::string_view name, Args args, const AppValues& app);
inline ProtocolData build(std::string_view name, std::initializer_list<Value> args,
                          const AppValues& app) {
    return build(name, Args(args.begin(), args.size()), app);
}

// The rows of the table (protocol_table.cpp), in table order; a later row of the same name holds.
std::span<const RequestDef> definitions();

}  // namespace protocol
