/*
 * Turns a request name and its positional arguments into the record to send. The free build()
 * looks the name up with find(), which searches an index made from definitions() on first use, and
 * hands the arguments to the row found. The row's own build() stores the argument fields, then the
 * fixed ones, and last sets the wrap key for account requests. Only the index is kept between
 * calls.
 */
#include "net/protocol.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/number.h"
#include "utils/foo/func.h"

namespace protocol {

namespace {

const std::map<std::string_view, const RequestDef*>& index() {
    static const std::map<std::string_view, const RequestDef*> byName = [] {
        std::map<std::string_view, const RequestDef*> m;
        // Bound by reference because the map keeps pointers and name views into the rows, not
        // copies: the rows must stay in place for as long as the index is used.
        for (const RequestDef& def : definitions())
            m.insert_or_assign(def.name, &def);
        return m;
    }();
    return byName;
}

}  // namespace

ProtocolData RequestDef::build(Args args, const AppValues& app) const {
    Ref<Table> record = Table::make();
    // Bounds both arrays: with 3 fields, 2 arguments leave the third field out, and of 5 arguments
    // the last two are ignored.
    size_t n = std::min(fieldCount, args.size());
    for (size_t i = 0; i < n; ++i) {
        const Field& field = fields[i];
        const Value& arg = args[i];
        // A skipped nil still uses up its position, so later arguments stay matched to their
        // fields.
        if (arg.isNil()) continue;
        switch (field.kind) {
            case FieldKind::Plain:
                record->set(field.name, arg);
                break;
            case FieldKind::TextKeyMap:
                record->set(field.name, keyToString(arg));
                break;
            case FieldKind::ChannelParam:
                // An argument that is no table gets no subChannel and is stored as it came.
                if (Table* param = arg.tablePtr()) param->set("subChannel", app.subChannel);
                record->set(field.name, arg);
                break;
        }
    }
    if (has(fixed, Fixed::ZeroAccount)) {
        record->set("VXAccountId", 0);
        record->set("VXAccountSign", 0);
    }
    if (has(fixed, Fixed::DeviceIds)) {
        record->set("idfa", "");
        record->set("imei", "");
    }
    if (has(fixed, Fixed::PackageId)) record->set("packageId", app.packageId);
    if (has(fixed, Fixed::DeviceCode)) record->set("deviceCode", app.deviceId);
    if (has(fixed, Fixed::ClientType)) record->set("clientType", app.platformStr);
    if (has(fixed, Fixed::WashIdxs)) record->set("washIdxs", makeList({0, 1, 2, 3, 4}));

    ProtocolData out;
    out.record = Value(record);
    if (kind == RequestKind::Account) {
        out.wrapKey = kAccountWrapKey;
        out.keepParams = true;
    }
    return out;
}

const RequestDef* find(std::string_view name) {
    const auto& byName = index();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

std::vector<std::string_view> names() {
    std::vector<std::string_view> out;
    for (const auto& [name, def] : index())
        out.push_back(name);
    return out;
}

ProtocolData build(std::string_view name, Args args, const AppValues& app) {
    const RequestDef* def = find(name);
    if (def == nullptr) {
        throw ProtocolError(" net/protocol has not protocol: " + std::string(name));
    }
    return def->build(args, app);
}

}  // namespace protocol
