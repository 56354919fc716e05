#include "utils/langtool.h"

#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"

namespace langtool {

namespace {

// The current language's text of the key in one table; nothing when the table, the row or the
// text is missing.
std::optional<std::string> lookup(const Value& table, const Value& key) {
    Value text = table.get(key).get(Value(app::LANGUAGE));
    if (!text.isString()) return std::nullopt;
    return std::string(text.asString());
}

// Row keys that read as numbers are numbers in the store, so "1001" finds the row 1001.
Value rowKey(const Value& key) {
    return key.isString() ? numericKey(key) : key;
}

std::string keyText(const Value& key) {
    return key.isNumber() ? numberToText(key) : key.describe();
}

}  // namespace

std::string getStr(const Value& key) {
    if (key.isNil()) return {};
    const Value k = rowKey(key);
    if (auto t = lookup(tsv::data("string_map"), k)) return *t;
    if (auto t = lookup(tsv::data("card_string_map"), k)) return *t;
    return keyText(key);
}

std::string getUIStr(const Value& key) {
    if (key.isNil()) return {};
    if (auto t = lookup(tsv::data("ui_string_map"), rowKey(key))) return *t;
    return keyText(key);
}

std::string getServerPushStr(const Value& key) {
    if (key.isNil()) return {};
    if (auto t = findServerPushStr(key)) return *t;
    return keyText(key);
}

std::optional<std::string> findServerPushStr(const Value& key) {
    if (key.isNil()) return std::nullopt;
    return lookup(tsv::common("trans_string"), rowKey(key));
}

std::optional<LayoutText> layoutText(std::string_view nodeName, Placeholder canShowPlaceholder) {
    const Value name(nodeName);
    if (nodeName.find("sm_") != std::string_view::npos) {
        return LayoutText{LayoutText::Kind::Text, getUIStr(name)};
    }
    if (canShowPlaceholder == Placeholder::Yes &&
        nodeName.find("input_") != std::string_view::npos) {
        std::string text = getUIStr(name);
        if (text == nodeName) text.clear();
        return LayoutText{LayoutText::Kind::Placeholder, std::move(text)};
    }
    return std::nullopt;
}

}  // namespace langtool
