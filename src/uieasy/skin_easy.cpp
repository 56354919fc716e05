#include "uieasy/skin_easy.h"

#include "uieasy/member_args.h"
#include "utils/langtool.h"

namespace uieasy {

std::string getSkinQualityName(const Value& quality) {
    const int64_t q = quality.isNil() ? 1 : quality.toInt(1);
    const int grade = q == 3 || q == 4 ? 2 : q == 5 || q == 6 ? 3 : 1;
    return langtool::getStr(Value("skin_quality_" + std::to_string(grade)));
}

void addSkinEasy(Table& table) {
    table.setFunction("skin_easy", "getSkinQualityName",
                      [](Args args) { return Value(getSkinQualityName(margs::at(args, 0))); });
}

}  // namespace uieasy
