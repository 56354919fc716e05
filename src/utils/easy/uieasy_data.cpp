#include "utils/easy/uieasy_data.h"

#include <vector>

#include "base/json.h"
#include "base/value_order.h"
#include "config/tsv.h"
#include "utils/foo/str.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

// Server texts nest arguments inside arguments; past this depth they stay as sent.
constexpr int kMaxPushTextDepth = 8;

constexpr int64_t kFrameFlagMax = 99999;

std::string pushText(const Value& text, int depth);

// An argument of a server text: texts are formatted again, other values pass as they are.
Value pushArgument(const Value& arg, int depth) {
    if (arg.isString()) return Value(pushText(arg, depth + 1));
    return arg;
}

std::string pushText(const Value& text, int depth) {
    if (!text.isString()) return langtool::getServerPushStr(text);
    const std::string trimmed = string::trim(text.asString());
    if (trimmed.empty() || trimmed.front() != '[') return langtool::getServerPushStr(text);
    if (depth >= kMaxPushTextDepth) return std::string(text.asString());
    auto decoded = jsonDecode(trimmed);
    const Table* list = decoded ? decoded->tablePtr() : nullptr;
    // Only a list led by a key is a formatted text; anything else shows as it came.
    if (!list || !list->isSequence() || !(list->get(1).isString() || list->get(1).isNumber()))
        return std::string(text.asString());
    std::vector<Value> args;
    list->forEachIndex([&](int64_t i, const Value& v) {
        if (i > 1) args.push_back(pushArgument(v, depth));
    });
    return formatText(langtool::getServerPushStr(list->get(1)), Args(args.data(), args.size()));
}

}  // namespace

std::string fmtServerPushStr(const Value& text) {
    return pushText(text, 0);
}

bool isFrameOrTitleLimit(const Value& recordValue) {
    return recordValue.toNumber() > kFrameFlagMax;
}

Value getOwnFrameData(int64_t vip, const Value& frameRecord, double now) {
    Ref<Table> frames = Table::make();
    if (const Table* rows = tsv::common("card_avatar_box").tablePtr()) {
        for (const Value& id : sortedKeys(*rows)) {
            Value row = rows->get(id);
            const int64_t way = row.getInt("enableWay");
            if (way == 1 || (way == 2 && vip >= row.getInt("condition"))) frames->append(id);
        }
    }
    if (const Table* owned = frameRecord.tablePtr()) {
        for (const Value& id : sortedKeys(*owned)) {
            Value v = owned->get(id);
            if (!isFrameOrTitleLimit(v) || v.toNumber() > now) frames->append(id);
        }
    }
    return Value(std::move(frames));
}

}  // namespace uieasy
