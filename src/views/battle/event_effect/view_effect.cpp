/*
 * Flattens one step's table of effects into a list of calls, each with its kind, its arguments and
 * whom it goes to. The calls follow the order in which the table is walked, and anything but a
 * table gives an empty list.
 */
#include "views/battle/event_effect/view_effect.h"

#include <cctype>

namespace battleview {

std::vector<ViewEffectCall> viewEffectCalls(const Value& effects, size_t targetCount) {
    std::vector<ViewEffectCall> calls;
    const Table* table = effects.tablePtr();
    if (!table) return calls;
    table->forEach([&](const Value& name, const Value& value) {
        if (!name.isString() || name.asString().empty()) return;
        std::string kind(name.asString());
        // Only a lone last digit goes: "sound2" becomes "sound", while "sound12" and "2" stay
        // whole.
        if (kind.size() > 1 && std::isdigit(static_cast<unsigned char>(kind.back())) &&
            !std::isdigit(static_cast<unsigned char>(kind[kind.size() - 2])))
            kind.pop_back();
        // A plain value such as shaker = 3 becomes {idx = 3}; having no `refer`, it goes to the
        // battle view.
        const Value args = value.isTable() ? value : makeMap({{"idx", value}});
        const Value refer = args.get("refer");
        const int64_t r = refer.isNil() ? 1 : refer.isNumber() ? refer.toInt(0) : 0;
        switch (r) {
            case 1:
                calls.push_back({kind, EffectTarget::View, 0, args});
                break;
            case 2:
                calls.push_back({kind, EffectTarget::Caster, 0, args});
                break;
            case 3:
                for (size_t i = 0; i < targetCount; ++i)
                    calls.push_back({kind, EffectTarget::Target, i, args});
                break;
            default:
                calls.push_back({kind, EffectTarget::None, 0, args});
                break;
        }
    });
    return calls;
}

}  // namespace battleview
