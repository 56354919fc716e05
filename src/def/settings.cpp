/*
 * Turns a JSON text into a checked Settings value, or into the first error met. loadSettings reads
 * the file and hands the bytes to parseSettings, which decodes them and runs a SettingsReader over
 * the resulting tree. The reader settles the port first, because the game address and the
 * channels' text options may hold a placeholder that needs it. Its helpers share one error slot
 * and signal failure by false or nullopt. Parsing does not consult the environment itself: the
 * caller passes in overrides, which fromEnvironment can build.
 */
#include "def/settings.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/number.h"

namespace app {

namespace {

enum class Kind { Text, Bool, TextOrNumber, Integer };

constexpr size_t kAutoAccountPasswordDigits = 6;

// The key is a number or a text, and lookup compares it as a Value, so the number 1 and the text
// "1" must not be mixed up.
struct OptionRule {
    Value key;
    Kind kind;
};

// The options a channel may set, with the kind each must have.
const std::vector<OptionRule>& optionRules() {
    // Built on the first call and kept until exit, so pointers to its rules stay valid.
    static const std::vector<OptionRule> rules = {
        {1, Kind::TextOrNumber},  // package id
        {2, Kind::Text},          // static file server base address
        {3, Kind::Text},          // content patch base address
        {4, Kind::Text},          // server-list file name
        {5, Kind::Bool},          // the channel brings its own SDK
        {6, Kind::Text},          // package name
        {7, Kind::Bool},          // the channel has its own login hooks
        {8, Kind::Bool},
        {9, Kind::Bool},  // long-connection channel
        {"use_child_channel", Kind::TextOrNumber},
        {"obb", Kind::Bool},
        {"xieyi_login", Kind::Bool},
        {"xieyi", Kind::Bool},
        {"recharge_item_id", Kind::TextOrNumber},
        {"login_by_self", Kind::Bool},
        {"recharge_method", Kind::TextOrNumber},
        {"zhuo_zuo_quan_ren", Kind::Text},
        {"vosk_pay_way", Kind::Integer},
    };
    return rules;
}

bool fits(const Value& v, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return v.isString();
        case Kind::Bool:
            return v.isBool();
        case Kind::TextOrNumber:
            return v.isString() || v.isNumber();
        case Kind::Integer:
            return v.isIntegral();
    }
    return false;
}

// Completes the sentence "<option> must be ..." in readOptions, so a new Kind needs a phrase here
// as well as a test in fits.
const char* kindText(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "a text";
        case Kind::Bool:
            return "true or false";
        case Kind::TextOrNumber:
            return "a text or a number";
        case Kind::Integer:
            return "a whole number";
    }
    return "?";
}

// Serves one read() only: the stored error and the used-port flag are not cleared between calls.
class SettingsReader {
public:
    SettingsReader(const Value& root, const SettingsOverrides& overrides)
        : root_(root), overrides_(overrides) {}

    Result<Settings> read() {
        if (!root_.isTable() || root_.asTable().isSequence()) {
            return fail("the settings are not a JSON object");
        }
        // A member missing from this list is an error, so a new setting must be added here too.
        // Without the check a misspelt "httpSchema" would silently leave the default "http" in
        // force.
        static constexpr std::string_view kMembers[] = {"port",
                                                        "signSalt",
                                                        "httpScheme",
                                                        "wsScheme",
                                                        "gameUrl",
                                                        "netConnectTimeOut",
                                                        "netConnectTimeOutLong",
                                                        "netConnectTimeOutAlways",
                                                        "autoAccountPassword",
                                                        "patchPublicKey",
                                                        "channels"};
        std::string unknown;
        root_.asTable().forEach([&](const Value& k, const Value&) {
            bool known = false;
            for (std::string_view m : kMembers)
                known = known || (k.isString() && k.asString() == m);
            // Only the first unknown member is kept for the message; the walk still visits the
            // rest.
            if (!known && unknown.empty()) unknown = k.describe();
        });
        if (!unknown.empty()) return fail("unknown member \"" + unknown + "\"");

        // Must come before the first substitute() call, which takes the port from port_.
        if (!readPort()) return *error_;
        Settings s;
        // The one required member: an absent salt is nil, which fails the isString test, while the
        // other members may be left out.
        Value salt = root_.get("signSalt");
        if (!salt.isString() || !isSalt(salt.asString())) {
            return fail("signSalt must be 32 hexadecimal characters (0-9, A-F)");
        }
        s.signSalt = std::string(salt.asString());
        // The || stops at the first reader that fails, and that reader has already filled error_,
        // so it can be dereferenced.
        if (!readScheme("httpScheme", {"http", "https"}, s.httpScheme) ||
            !readScheme("wsScheme", {"ws", "wss"}, s.wsScheme))
            return *error_;
        Value gameUrl = root_.get("gameUrl");
        if (!gameUrl.isNil()) {
            if (!gameUrl.isString()) return fail("gameUrl must be a text");
            std::optional<std::string> url = substitute(std::string(gameUrl.asString()));
            if (!url) return *error_;
            s.gameUrl = std::move(url);
        }
        if (!readTimeOut("netConnectTimeOut", s.netConnectTimeOut) ||
            !readTimeOut("netConnectTimeOutLong", s.netConnectTimeOutLong) ||
            !readTimeOut("netConnectTimeOutAlways", s.netConnectTimeOutAlways))
            return *error_;
        if (!readAutoAccountPassword(root_.get("autoAccountPassword"), s.autoAccountPassword))
            return *error_;
        if (Value key = root_.get("patchPublicKey"); !key.isNil()) {
            if (!key.isString()) return fail("patchPublicKey must be a base64 text");
            s.patchPublicKey = std::string(key.asString());
        }
        std::optional<Value> channels = readChannels(root_.get("channels"));
        if (!channels) return *error_;
        s.channels = std::move(*channels);
        // Comes after the channels because their options can also use the port. With port 8001 and
        // no placeholder anywhere, the result is 0, not 8001.
        s.port = usedPort_ ? *port_ : 0;
        return s;
    }

private:
    // Keeps the earliest error, so a later, more general failure cannot hide the cause.
    Error fail(std::string msg) {
        if (!error_) error_ = Error{std::move(msg)};
        return *error_;
    }
    bool failed(std::string msg) {
        fail(std::move(msg));
        return false;
    }

    // Lower-case a to f is refused, not converted.
    static bool isSalt(std::string_view s) {
        if (s.size() != 32) return false;
        for (char c : s) {
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
        }
        return true;
    }

    static bool validPort(int64_t p) { return p >= 1 && p <= 65535; }

    // An override wins outright: the file's "port" is then not even checked. With neither present
    // this still succeeds and leaves port_ empty, which matters only once a placeholder turns up.
    bool readPort() {
        if (overrides_.port) {
            if (!validPort(*overrides_.port)) return failed("the given port is not 1 to 65535");
            port_ = *overrides_.port;
            return true;
        }
        Value p = root_.get("port");
        if (p.isNil()) return true;
        // The range is tested on the 64-bit value before the cast to int, so a huge number cannot
        // wrap into a valid port.
        if (!p.isIntegral() || !validPort(p.asInt())) return failed("port must be 1 to 65535");
        port_ = static_cast<int>(p.asInt());
        return true;
    }

    // Text without a placeholder comes back unchanged and needs no port; nullopt means the error
    // is already recorded.
    std::optional<std::string> substitute(std::string text) {
        static constexpr std::string_view kPort = "{port}";
        size_t at = text.find(kPort);
        if (at == std::string::npos) return text;
        if (!port_) {
            fail(std::string("\"{port}\" needs the game server's port: pass --port N, set ") +
                 PORT_ENV + " or give \"port\" in the file");
            return std::nullopt;
        }
        usedPort_ = true;
        std::string port = std::to_string(*port_);
        // The search resumes behind the inserted digits. With port 8001, "{port}/{port}" becomes
        // "8001/{port}", the search goes on from index 4 and finds the second placeholder at 5.
        for (; at != std::string::npos; at = text.find(kPort, at + port.size()))
            text.replace(at, kPort.size(), port);
        return text;
    }

    // An absent member leaves the default in out. The comparison is exact, so "HTTPS" is refused.
    bool readScheme(const char* name, std::initializer_list<std::string_view> allowed,
                    std::string& out) {
        Value v = root_.get(name);
        if (v.isNil()) return true;
        for (std::string_view a : allowed) {
            if (v.isString() && v.asString() == a) {
                out = std::string(a);
                return true;
            }
        }
        // For http and https this builds: "http" or "https", quotes included.
        std::string list;
        for (std::string_view a : allowed)
            list += (list.empty() ? "\"" : " or \"") + std::string(a) + "\"";
        return failed(std::string(name) + " must be " + list);
    }

    bool readTimeOut(const char* name, double& out) {
        Value v = root_.get(name);
        if (v.isNil()) return true;
        // Written as !(x > 0) rather than x <= 0 so that a NaN, which fails every comparison, is
        // refused too.
        if (!v.isNumber() || !(v.asNumber() > 0)) {
            return failed(std::string(name) + " must be a positive number of seconds");
        }
        out = v.asNumber();
        return true;
    }

    bool readAutoAccountPassword(const Value& v, std::optional<std::string>& out) {
        if (v.isNil()) return true;
        // The value itself stays out of the message: it is a secret.
        bool ok = v.isString() && v.asString().size() == kAutoAccountPasswordDigits;
        // After a wrong kind or length the loop runs over an empty view, so asString() is not
        // called on a value that is no text.
        for (char c : ok ? v.asString() : std::string_view())
            ok = ok && c >= '0' && c <= '9';
        if (!ok) return failed("autoAccountPassword must be a text of six digits");
        out = std::string(v.asString());
        return true;
    }

    // No "channels" member gives an empty table, not an error.
    std::optional<Value> readChannels(const Value& channels) {
        Value out = makeTable();
        if (channels.isNil()) return out;
        if (!channels.isTable()) {
            fail("channels must be an object from channel id to settings");
            return std::nullopt;
        }
        bool ok = true;
        channels.asTable().forEach([&](const Value& id, const Value& entry) {
            // The walk cannot be broken off from inside the callback, so after a failure the
            // remaining entries are skipped one by one.
            if (!ok) return;
            std::optional<Value> c = readChannel(id.describe(), entry);
            if (!c) {
                ok = false;
                return;
            }
            out.set(Value(id.describe()), std::move(*c));
        });
        if (!ok) return std::nullopt;
        return out;
    }

    std::optional<Value> readChannel(const std::string& id, const Value& entry) {
        const std::string where = "channels." + id;
        if (!entry.isTable()) {
            fail(where + " must be an object");
            return std::nullopt;
        }
        Value out = makeTable();
        Value options = makeTable();
        bool ok = true;
        entry.asTable().forEach([&](const Value& k, const Value& v) {
            if (!ok) return;
            if (k == Value("options")) {
                ok = readOptions(where, v, options);
            } else if (k == Value("names")) {
                ok = readNames(where, v, out);
            } else {
                ok = failed(where + ": unknown member \"" + k.describe() + "\"");
            }
        });
        if (!ok) return std::nullopt;
        // Set after the walk, so a channel without "options" still gets an empty table; "names"
        // appears only when the entry has it.
        out.set("options", options);
        return out;
    }

    bool readOptions(const std::string& where, const Value& v, Value& out) {
        if (!v.isTable()) return failed(where + ".options must be an object");
        bool ok = true;
        v.asTable().forEach([&](const Value& rawKey, const Value& value) {
            if (!ok) return;
            // JSON member names are texts while rules 1 to 9 have number keys, hence the
            // conversion before the lookup. Messages keep the key as written.
            Value key = numericKey(rawKey);
            const OptionRule* rule = nullptr;
            for (const OptionRule& r : optionRules()) {
                if (r.key == key) rule = &r;
            }
            const std::string name = where + ".options." + rawKey.describe();
            if (!rule) {
                ok = failed(name + ": not a channel option");
                return;
            }
            if (!fits(value, rule->kind)) {
                ok = failed(name + " must be " + kindText(rule->kind));
                return;
            }
            // Covers a text given for a TextOrNumber option as well; other values are stored
            // unchanged.
            if (value.isString()) {
                std::optional<std::string> text = substitute(std::string(value.asString()));
                if (!text) {
                    ok = false;
                    return;
                }
                out.set(key, Value(*text));
            } else {
                out.set(key, value);
            }
        });
        return ok;
    }

    bool readNames(const std::string& where, const Value& v, Value& out) {
        if (!v.isTable()) return failed(where + ".names must be an object");
        Value names = makeTable();
        for (const char* n : {"xingMax", "mingMax"}) {
            Value count = v.get(n);
            if (!count.isIntegral() || count.asInt() < 1) {
                return failed(where + ".names." + n + " must be a positive whole number");
            }
            names.set(n, Value(count.asInt()));
        }
        // Both names were found above, so a size other than 2 means an extra member: xingMax,
        // mingMax and one more make 3.
        if (v.asTable().size() != 2) return failed(where + ".names holds xingMax and mingMax only");
        out.set("names", names);
        return true;
    }

    // Both references are borrowed and must outlive the reader; parseSettings keeps the decoded
    // tree alive through read().
    const Value& root_;
    const SettingsOverrides& overrides_;
    std::optional<int> port_;
    bool usedPort_ = false;
    std::optional<Error> error_;
};

}  // namespace

Result<SettingsOverrides> SettingsOverrides::fromEnvironment() {
    SettingsOverrides o;
    const char* env = std::getenv(PORT_ENV);
    // A variable set to an empty text counts as unset and gives no override.
    if (!env || !*env) return o;
    std::optional<Value> n = parseFiniteNumber(env);
    // A number alone is not enough: 80.5 is refused for not being an integer, 70000 for its range.
    if (!n || !n->isInt() || n->asInt() < 1 || n->asInt() > 65535) {
        return Error{std::string(PORT_ENV) + " is not a port (1 to 65535)"};
    }
    o.port = static_cast<int>(n->asInt());
    return o;
}

Result<Settings> parseSettings(std::string_view json, const SettingsOverrides& overrides) {
    Result<Value> root = jsonDecode(json);
    if (!root) return root.error();
    return SettingsReader(*root, overrides).read();
}

Result<Settings> loadSettings(const std::string& path, const SettingsOverrides& overrides) {
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    Result<Settings> s = parseSettings(*bytes, overrides);
    // Puts the path before the message and carries the position over, so the caller can still
    // point into the text.
    if (!s) return Error{path + ": " + s.error().message, s.error().position};
    return s;
}

}  // namespace app
