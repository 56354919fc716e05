#include "utils/easy/uieasy_data.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/format.h"
#include "base/json.h"
#include "base/number.h"
#include "base/text.h"
#include "base/value_order.h"
#include "config/hero_card.h"
#include "config/tsv.h"
#include "utils/foo/markup.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

// Server texts nest arguments inside arguments; past this depth they stay as sent.
constexpr int kMaxPushTextDepth = 8;

constexpr int64_t kFrameFlagMax = 99999;
// A player id carries its server: player id / 100000.
constexpr int64_t kPlayersPerServer = 100000;

// A number as a whole number rounded down; nothing for no number or one beyond the ids' range.
std::optional<int64_t> wholeOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = std::floor(v.asNumber());
    if (!(std::abs(d) < 9e15)) return std::nullopt;
    return static_cast<int64_t>(d);
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

// A formatted server text, and whether it is the server's own text (a key without a row, or a
// text that is no list) rather than one of the string table's or composed from one.
struct PushText {
    std::string text;
    bool asSent = false;
};

PushText pushText(const Value& v, int depth);

// An argument as it goes into its key's text: the server's own text becomes a literal run when
// it holds what rich text would read as a code, so it cannot colour, resize or show a picture.
std::string argumentText(const Value& arg, int depth) {
    PushText t = pushText(arg, depth + 1);
    const bool codeLike =
        t.text.find_first_of(std::string{'#', markup::kLiteralOpen, markup::kLiteralClose}) !=
        std::string::npos;
    return t.asSent && codeLike ? markup::literal(t.text) : std::move(t.text);
}

// A list of a key and its arguments; `asSent` is what shows when it is no such list.
PushText listText(const Table& list, int depth, std::string asSent) {
    const Value key = list.get(1);
    if (!list.isSequence() || !(key.isString() || key.isNumber())) return {std::move(asSent), true};
    std::optional<std::string> format = langtool::findServerPushStr(key);
    const bool ownKey = !format;
    if (ownKey) format = langtool::getServerPushStr(key);
    // Only a list with arguments is a format; a lone key shows its text as it is.
    const Value second = list.get(2);
    if (second.isNil() || (second.isBool() && !second.asBool())) return {*format, ownKey};
    std::vector<Value> args;
    list.forEachIndex([&](int64_t i, const Value& v) {
        if (i > 1) args.push_back(Value(argumentText(v, depth)));
    });
    return {formatText(*format, Args(args.data(), args.size()), MissingArg::Empty), ownKey};
}

PushText pushText(const Value& v, int depth) {
    if (const Table* list = v.tablePtr()) {
        if (depth >= kMaxPushTextDepth) return {"", true};
        return listText(*list, depth, jsonEncode(v));
    }
    if (!v.isString()) return {v.isNil() ? std::string() : numberToText(v), false};
    const std::string_view trimmed = trimAsciiSpace(v.asString());
    if (trimmed.empty() || trimmed.front() != '[') {
        const Value key{trimmed};
        if (std::optional<std::string> t = langtool::findServerPushStr(key)) return {*t, false};
        return {std::string(trimmed), true};
    }
    if (depth >= kMaxPushTextDepth) return {std::string(v.asString()), true};
    auto decoded = jsonDecode(trimmed);
    const Table* list = decoded ? decoded->tablePtr() : nullptr;
    if (!list) return {std::string(v.asString()), true};
    return listText(*list, depth, std::string(v.asString()));
}

}  // namespace

std::string fmtServerPushStr(const Value& text) {
    return pushText(text, 0).text;
}

bool isFrameOrTitleLimit(const Value& recordValue) {
    return recordValue.toNumber() > kFrameFlagMax;
}

Value getOwnFrameData(int64_t vip, const Value& frameRecord, double now) {
    Ref<Table> frames = Table::make();
    for (const Value& id : framesOfVip(static_cast<double>(vip)))
        frames->append(id);
    if (const Table* owned = frameRecord.tablePtr()) {
        for (const Value& id : sortedKeys(*owned)) {
            Value v = owned->get(id);
            if (!isFrameOrTitleLimit(v) || v.toNumber() > now) frames->append(id);
        }
    }
    return Value(std::move(frames));
}

std::vector<Value> framesOfVip(double vip) {
    std::vector<Value> out;
    if (const Table* rows = tsv::common("card_avatar_box").tablePtr()) {
        for (const Value& id : sortedKeys(*rows)) {
            Value row = rows->get(id);
            const int64_t way = row.getInt("enableWay");
            if (way == 1 || (way == 2 && vip >= row.getNumber("condition"))) out.push_back(id);
        }
    }
    return out;
}

Value getCardSkills(const Value& cardId, const Value& skinId) {
    Value out = makeTable();
    for (int64_t id : config::skillsForSkin(tsv::commonRow("card", cardId), skinId.toInt()))
        out.asTable().append(Value(id));
    return out;
}

int64_t getAvatarID(int64_t pictureId, int64_t frameId) {
    return pictureId + frameId * kAvatarFrameFactor;
}

std::optional<AvatarParts> getHeroIDAFrameID(const Value& avatarId) {
    const std::optional<int64_t> avatar = wholeOf(avatarId);
    if (!avatar) return std::nullopt;
    return AvatarParts{floorMod(*avatar, kAvatarFrameFactor),
                       floorDiv(*avatar, kAvatarFrameFactor)};
}

Value getActualServerID(const Value& playerId) {
    const std::optional<int64_t> id = wholeOf(playerId);
    if (!id) return Value("s");
    return Value(floorDiv(*id, kPlayersPerServer));
}

std::string getActualServerIDString(const Value& playerId) {
    return formatText("[S%s]", getActualServerID(playerId));
}

}  // namespace uieasy
