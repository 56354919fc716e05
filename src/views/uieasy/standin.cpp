/*
 * Posts notices, logs tips, and answers two questions for the gear helpers: whether a cost is
 * covered and how an attribute value is written. The cost check takes holdings from
 * getCurrencyCount for generic currencies and from ownedItemCount for other ids.
 */
#include "views/uieasy/standin.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/game_def.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/uieasy/host.h"

namespace uieasy {

void showPaoMaDengNotice(const Value& text) {
    message::postMessage("paomadeng_refresh", text);
}

void showTip(std::string_view text) {
    logInfo("[tip]", text);
}

double getCurrencyCount(const Value& id) {
    if (id.isNil()) return 0;
    // The host's answer wins when it has one; without the hook, or when it returns nothing, the id
    // is counted as an item.
    if (host().playerCurrency)
        if (std::optional<double> amount = host().playerCurrency(id)) return *amount;
    return static_cast<double>(ownedItemCount(id));
}

Value whetherSomeOwnCountMoreThanNeed(const Value& costList) {
    const ::Table* list = costList.tablePtr();
    if (!list || list->length() == 0) return Value(false);
    int64_t cynCount = 0, cynPass = 0, itemCount = 0, itemPass = 0;
    Value check = makeTable();
    list->forEachIndex([&](int64_t, const Value& pair) {
        const Value id = pair.get(1);
        const Value need = pair.get(2);
        // A pair without id and need is neither counted nor listed in `check`; a pair lacking just
        // one of them is still compared.
        if (id.isNil() && need.isNil()) return;
        const bool currency =
            id.isNumber() && game::GENERIC_CURRENCY_TYPES.find(id.toInt()).has_value();
        const double own = currency ? getCurrencyCount(id) : ownedItemCount(id);
        const bool covered = need.toNumber() <= own;
        (currency ? cynCount : itemCount) += 1;
        if (covered) (currency ? cynPass : itemPass) += 1;
        check.asTable().append(makeMap({{"id", id}, {"need", need}, {"pass", covered}}));
    });
    const int64_t compared = cynCount + itemCount;
    // With two currency pairs, one covered, and one covered item, the counts are 2, 1, 1, 1, and
    // `pass` is false because 2 of 3 are covered. Skipped pairs alone leave compared at 0, which
    // is also false.
    return makeMap({{"cynCount", cynCount},
                    {"cynPass", cynPass},
                    {"itemCount", itemCount},
                    {"itemPass", itemPass},
                    {"pass", compared > 0 && cynPass + itemPass == compared},
                    {"check", check}});
}

std::optional<std::pair<std::string, std::string>> getAttrNameAndValue(const Value& attrTypeId,
                                                                       const Value& value,
                                                                       const Value& valueType) {
    if (!attrTypeId.isNumber()) return std::nullopt;
    const std::optional<std::string_view> name = game::ATTR_NUM.find(attrTypeId.toInt());
    if (!name) return std::nullopt;
    const std::optional<game::AttrRule> rule = game::ATTRS.find(*name);
    const double v = value.toNumber();
    std::string text;
    if (!valueType.isNil()) {
        // Fractions between 0 and 1 keep two decimals, since rounding up would turn them all into
        // 1. With type 2, 0.25 gives "0.25%" and 12.3 gives "13%".
        text = v > 0 && v < 1 ? formatText("%.2f", v) : numberToText(std::ceil(v));
        if (valueType.toInt() == 2) text += "%";
    } else {
        const std::optional<int> decimals = rule ? rule->decimals : std::nullopt;
        text = decimals ? formatText("%." + std::to_string(*decimals) + "f", v)
                        : numberToText(std::ceil(v));
        if (rule && !rule->format.empty()) text = formatText(rule->format, text);
    }
    return std::pair{langtool::getStr(Value(*name)), text};
}

}  // namespace uieasy
