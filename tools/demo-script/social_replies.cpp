#include "social_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {
namespace {

constexpr int64_t kAnn = 200001;
constexpr int64_t kBo = 300002;
constexpr int64_t kCai = 500007;

Value who(int64_t id, const char* name, int64_t level, int64_t vip) {
    return makeMap({{"playerId", id},
                    {"name", name},
                    {"level", level},
                    {"vip", vip},
                    {"privacy", 1},
                    {"title", 0},
                    {"avatar", 1 + id % 3 + 100000}});
}

Value me() {
    return who(kPlayerId, "Demo", 30, 5);
}

// A common message: the text travels with its marker "a".
Value line(const Value& sender, int64_t minutesBefore, const std::string& text) {
    return makeMap({{"time", kLoginTime - minutesBefore * 60},
                    {"player", sender},
                    {"contentType", 1},
                    {"content", text + "a"}});
}

Value ok() {
    return makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}});
}

}  // namespace

void addSocialLogin(const Value& loginData) {
    loginData.set("globalChat",
                  makeMap({{"g1", line(who(kAnn, "Ann", 42, 3), 30, "Anyone for the world boss?")},
                           {"g2", line(who(kBo, "Bo", 55, 8), 20, "Type #C1x# to paint it red")},
                           {"g3", line(me(), 10, "Good luck everyone")}}));
    const Value store = loginData.get("autoStore");
    if (store.get("4").isNil()) store.set("4", makeTable());
    store.get("4").set("1", makeMap({{"s1", line(who(kCai, "Cai", 33, 1), 25, "Server war at 8")},
                                     {"s2", line(me(), 15, "12345")}}));
    if (store.get("5").isNil()) store.set("5", makeTable());
    store.get("5").set("6", makeMap({{"d1", line(who(kCai, "Cai", 33, 1), 12, "Donate today")}}));
    Value mine = line(me(), 5, "Thanks for the help");
    mine.set("toPlayer", who(kAnn, "Ann", 42, 3));
    store.get("3").set(
        "43",
        makeMap({{"p1", line(who(kAnn, "Ann", 42, 3), 8, "Want to duel later?")}, {"p2", mine}}));
}

void addSocialReplies(const Value& actions) {
    Value refused = makeMap({{"code", 5}, {"message", "This message cannot be sent."}});
    refused.set("when", makeMap({{"content", "spama"}}));
    actions.set("chat/sendChat", makeList({refused, ok()}));

    // Ann's card: three heroes of her duel line-up, its trick, two duels won of three.
    Value ann = who(kAnn, "Ann", 42, 3);
    ann.set("cp", 48200);
    ann.set("guildName", "Night Owls");
    ann.set("ext", makeMap({{"harem", 12}, {"plan", makeMap({{"1", makeList({3})}})}}));
    ann.set("heros", makeMap({{"1", heroAt(1, 3)}, {"3", heroAt(3, 3)}, {"7", heroAt(7, 3)}}));
    ann.set("posIds", makeMap({{"1", 7}, {"2", 1}, {"5", 3}}));
    ann.set("plan", makeList({1}));
    ann.set("friendTotalPkTimes", 3);
    ann.set("friendTotalPkWinTimes", 2);
    actions.set("friend/getPlayerInfo",
                makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"show", ann}})}}));
    auto watch = [](Value ids) {
        return makeMap(
            {{"code", 0},
             {"message", ""},
             {"data",
              makeMap({{"autoStore",
                        makeMap({{"3", makeMap({{"17", makeMap({{"watch", ids}})}})}})}})}});
    };
    actions.set("friend/watch", watch(makeList({kAnn})));
    actions.set("friend/unWatch", watch(makeList({})));
}

Value socialDrive() {
    constexpr const char* kChat = "city.chat.chat";
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    const std::string strip = "city.view/city.chat.chat_float/list_chat";
    return makeList({
        makeMap({{"wait", strip}}),
        makeMap({{"frames", 90}}),  // the strip's first lines
        makeMap({{"tap", strip}}),
        makeMap({{"wait", at(kChat, "input_chat")}}),
        makeMap({{"expect", at(kChat, "lab_tip")}, {"text", "Free messages:10/10"}}),
        makeMap({{"type", at(kChat, "input_chat")}, {"text", "Hello from the drive"}}),
        makeMap({{"expect", at(kChat, "lab_count")}, {"text", "Characters left:30"}}),
        makeMap({{"tap", at(kChat, "btn_send")}}),
        makeMap({{"expect", at(kChat, "lab_count")}, {"text", "Characters left:50"}}),
        makeMap({{"tap", at(kChat, "btn_tab_private")}}),
        makeMap({{"expect", at(kChat, "lab_tip")}, {"text", ""}}),
        makeMap({{"tapOutside", kChat}}),
        makeMap({{"expect", kChat}, {"visible", false}}),
    });
}

}  // namespace demo
