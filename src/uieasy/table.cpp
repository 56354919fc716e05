/*
 * Keeps the kit's members in one ordered map keyed by name alone, so modules that set the same
 * name share a single entry.
 */
#include "uieasy/table.h"

#include "base/error_hook.h"

namespace uieasy {

void Table::set(std::string_view module, std::string_view name, Value member) {
    // Module and value are replaced together, so moduleOf names the setter of the value get
    // returns.
    members_.insert_or_assign(std::string(name), Member{std::string(module), std::move(member)});
}

Value Table::get(std::string_view name) const {
    auto it = members_.find(name);
    return it == members_.end() ? Value() : it->second.value;
}

std::string Table::moduleOf(std::string_view name) const {
    auto it = members_.find(name);
    return it == members_.end() ? std::string() : it->second.module;
}

Value Table::call(std::string_view name, Args args) const {
    // A copy: the member may replace itself while it runs.
    const Value member = get(name);
    // An absent name arrives here as nil and throws just as a data member does.
    if (!member.isFunction()) throw ClientError("uieasy." + std::string(name) + " is no function");
    return member.call(args);
}

std::vector<std::string> Table::names() const {
    std::vector<std::string> out;
    out.reserve(members_.size());
    for (const auto& [name, member] : members_)
        out.push_back(name);
    return out;
}

Table& table() {
    static Table t;
    return t;
}

}  // namespace uieasy
