/*
 * Answers whether the player owns a hero and, when not, logs the hero's id and the place that
 * asked.
 */
#include "uieasy/log_easy.h"

#include "base/format.h"
#include "base/log.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "log_easy";
constexpr std::string_view kTag = "[uieasy]";

}  // namespace

bool isHaveCard(const Value& cardId, SourceLocation caller) {
    if (ownedCard(cardId)) return true;
    logInfo(kTag, formatText("error,未拥有 %s 该武将,函数调用日志如下 ↓ ↓ ↓ ↓ ↓", cardId));
    logInfo(kTag, formatText("当前函数调用：FileName:%s->Line:%s", caller.file_name(),
                             static_cast<int64_t>(caller.line())));
    return false;
}

void addLogEasy(Table& table) {
    // The caller argument is left to its default here, so for calls through the table the log
    // names this place.
    table.setFunction(kModule, "isHaveCard",
                      [](Args args) { return isHaveCard(margs::at(args, 0)); });
}

}  // namespace uieasy
