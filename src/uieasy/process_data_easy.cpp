/*
 * Puts the card skill, avatar id and player server lookups into the table, each as a small adapter
 * that unpacks the arguments by position and wraps the result as a Value. It then lets
 * addDailyTimes and addDataLookups add theirs.
 */
#include "uieasy/process_data_easy.h"

#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "utils/easy/uieasy_data.h"

namespace uieasy {

namespace {

// Has to stay equal to kModule in process_data_easy_lookups.cpp, or the members would be split
// over two modules.
constexpr std::string_view kModule = "process_data_easy";

}  // namespace

void addProcessDataEasy(Table& table) {
    table.setFunction(kModule, "getCardSkills", [](Args args) {
        return getCardSkills(margs::at(args, 0), margs::at(args, 1));
    });
    // (pictureId, frameId)
    table.setFunction(kModule, "getAvatarID", [](Args args) {
        return getAvatarID(margs::at(args, 0).toInt(), margs::at(args, 1).toInt());
    });
    // (avatarId): the picture id and the frame id as a list; nothing for no id.
    table.setFunction(kModule, "getHeroIDAFrameID", [](Args args) -> Value {
        // Two results travel as one list, picture id first.
        auto parts = getHeroIDAFrameID(margs::at(args, 0));
        if (!parts) return Value();
        return makeList({parts->iconId, parts->frameId});
    });
    table.setFunction(kModule, "getActualServerID",
                      [](Args args) { return getActualServerID(margs::at(args, 0)); });
    table.setFunction(kModule, "getActualServerIDString",
                      [](Args args) { return getActualServerIDString(margs::at(args, 0)); });
    addDailyTimes(table);
    addDataLookups(table);
}

}  // namespace uieasy
