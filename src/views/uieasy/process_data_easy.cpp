/*
 * Registers getCardSkills in the kit's function table under the module name process_data_easy,
 * handing its first two arguments on by position.
 */
#include "views/uieasy/process_data_easy.h"

#include "utils/easy/uieasy_data.h"
#include "views/uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "process_data_easy";

}  // namespace

void addProcessDataEasy(Table& table) {
    table.setFunction(kModule, "getCardSkills", [](Args args) {
        return getCardSkills(margs::at(args, 0), margs::at(args, 1));
    });
}

}  // namespace uieasy
