#include "net/protocol.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/number.h"

namespace protocol {

namespace {

constexpr int kMaxMapDepth = 500;

// A copy in depth whose number keys are written as text (integers in full, other numbers in the
// 14-digit form); a value that is not a table is returned as it is.
Value textKeyCopy(const Value& v, int depth) {
    const Table* t = v.tablePtr();
    if (t == nullptr) return v;
    if (depth > kMaxMapDepth) throw ValueKindError("textKeys: nesting too deep (a cycle?)");
    Ref<Table> out = Table::make();
    t->forEach([&](const Value& key, const Value& value) {
        Value textKey = key.isNumber() ? Value(numberToText(key)) : key;
        out->set(textKey, textKeyCopy(value, depth + 1));
    });
    return Value(out);
}

const std::map<std::string_view, const RequestDef*>& index() {
    static const std::map<std::string_view, const RequestDef*> byName = [] {
        std::map<std::string_view, const RequestDef*> m;
        for (const RequestDef& def : definitions())
            m.insert_or_assign(def.name, &def);
        return m;
    }();
    return byName;
}

}  // namespace

ProtocolData RequestDef::build(Args args, const AppValues& app) const {
    Ref<Table> record = Table::make();
    size_t n = std::min(fieldCount, args.size());
    for (size_t i = 0; i < n; ++i) {
        const Field& field = fields[i];
        const Value& arg = args[i];
        if (arg.isNil()) continue;
        switch (field.kind) {
            case FieldKind::Plain:
                record->set(field.name, arg);
                break;
            case FieldKind::TextKeyMap:
                record->set(field.name, textKeyCopy(arg, 0));
                break;
            case FieldKind::ChannelParam:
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
