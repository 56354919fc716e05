/*
 * Fills the demo's chat, friends, mail and rankings with a small cast of players, and scripts two
 * tours through those screens. The login part plants chat lines and the follow list in the login
 * reply; the reply parts register one fixed answer, or a choice of answers picked by "when", for
 * each request. The drives then check texts and row numbers that follow from this data, so names,
 * counts, list order and dates are tied to the steps. The drives only make sense once the login
 * data and replies are in place.
 */
#include "social_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {
namespace {

// The leading digit agrees with the server tag the drive expects in the news: 500007 appears as
// "[S5]-Cai" and 200001 as "[S2]-Ann".
constexpr int64_t kAnn = 200001;
constexpr int64_t kBo = 300002;
constexpr int64_t kCai = 500007;

// The avatar comes from the id, so a player has the same one in every list: 300002 leaves 2 when
// divided by 3 and gets 100003, while 200001 leaves 0 and gets 100001.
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
    // The time is in seconds, so 15 minutes before the login is kLoginTime - 900. Callers pass the
    // text without the marker: "12345" is stored as "12345a".
    return makeMap({{"time", kLoginTime - minutesBefore * 60},
                    {"player", sender},
                    {"contentType", 1},
                    {"content", text + "a"}});
}

// The data is an empty table rather than absent.
Value ok() {
    return makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}});
}

Value okWith(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// A row of the follows screen's lists: the public data with level, last login, power and fans.
Value listed(int64_t id, const char* name, int64_t level, const char* loginTime, int64_t cp,
             int64_t followers) {
    // The VIP level is 3 for every row, whatever the same player carries in chat or news.
    Value p = who(id, name, level, 3);
    p.set("loginTime", loginTime);
    p.set("cp", cp);
    p.set("followers", followers);
    return p;
}

// The follows screen's news: 3 Cai followed the demo player, 2 the demo player beat Ann in a
// friendly duel (the ranked arena's playable replay), 1 Bo beat the demo player.
Value friendNews() {
    // The first player is the one who acted, and win 1 means that this player won. A false pk
    // marks a follow, which has no duel to replay and so gets replay id 0.
    auto entry = [](const Value& first, const Value& second, const Value& pk, int64_t win,
                    int64_t minutesBefore, int64_t replayId) {
        return makeMap(
            {{"replayId", replayId},
             {"playerData1", first},
             {"playerData2", second},
             {"serverData",
              makeMap({{"pk", pk}, {"win", win}, {"time", kLoginTime - minutesBefore * 60}})}});
    };
    // The drive expects the highest key in the first row: Cai's follow, key 3, and after it is
    // ignored the duel with Ann, key 2.
    return makeMap({{"3", entry(who(kCai, "Cai", 33, 1), me(), Value(false), 0, 5, 0)},
                    {"2", entry(me(), who(kAnn, "Ann", 42, 3), Value(true), 1, 90, 9010)},
                    {"1", entry(who(kBo, "Bo", 55, 8), me(), Value(true), 1, 3000, 9002)}});
}

}  // namespace

// The login data must already have "autoStore" with its table "3", which is used as it stands;
// tables "4" and "5" are created here when they are absent. Each chat channel has its own place:
// "globalChat" beside the store, the others inside it.
void addSocialLogin(const Value& loginData) {
    loginData.set("globalChat",
                  makeMap({{"g1", line(who(kAnn, "Ann", 42, 3), 30, "Anyone for the world boss?")},
                           {"g2", line(who(kBo, "Bo", 55, 8), 20, "Type #C1x# to paint it red")},
                           {"g3", line(me(), 10, "Good luck everyone")}}));
    const Value store = loginData.get("autoStore");
    // Created only when nil, so that entries already in the table survive.
    if (store.get("4").isNil()) store.set("4", makeTable());
    store.get("4").set("1", makeMap({{"s1", line(who(kCai, "Cai", 33, 1), 25, "Server war at 8")},
                                     {"s2", line(me(), 15, "12345")}}));
    if (store.get("5").isNil()) store.set("5", makeTable());
    store.get("5").set("6", makeMap({{"d1", line(who(kCai, "Cai", 33, 1), 12, "Donate today")}}));
    // A private line written by the demo player has to name its receiver, as the sender alone
    // would not tell whose conversation it belongs to. Ann's own line below needs no such field.
    Value mine = line(me(), 5, "Thanks for the help");
    mine.set("toPlayer", who(kAnn, "Ann", 42, 3));
    // The demo player follows Ann and has four fans.
    store.get("3").set("17", makeMap({{"watch", makeList({kAnn})}, {"followers", 4}}));
    store.get("3").set(
        "43",
        makeMap({{"p1", line(who(kAnn, "Ann", 42, 3), 8, "Want to duel later?")}, {"p2", mine}}));
}

// Call this after the replay lists have been registered, because their replies are read back from
// actions and kept behind the news.
void addSocialReplies(const Value& actions) {
    Value refused = makeMap({{"code", 5}, {"message", "This message cannot be sent."}});
    // Sending "spam" is refused: the request is compared with the marker included, hence "spama".
    // Any other text falls through to the plain ok() that follows.
    refused.set("when", makeMap({{"content", "spama"}}));
    actions.set("chat/sendChat", makeList({refused, ok()}));

    // Ann's card: three heroes of her duel line-up, its trick, two duels won of three.
    Value ann = who(kAnn, "Ann", 42, 3);
    ann.set("cp", 48200);
    ann.set("guildName", "Night Owls");
    ann.set("ext", makeMap({{"harem", 12}, {"plan", makeMap({{"1", makeList({3})}})}}));
    ann.set("heros", makeMap({{"1", heroAt(1, 3)}, {"3", heroAt(3, 3)}, {"7", heroAt(7, 3)}}));
    // Maps a position to a hero id: hero 7 stands at 1, hero 1 at 2 and hero 3 at 5. Each id needs
    // its card in "heros" above.
    ann.set("posIds", makeMap({{"1", 7}, {"2", 1}, {"5", 3}}));
    ann.set("plan", makeList({1}));
    ann.set("friendTotalPkTimes", 3);
    ann.set("friendTotalPkWinTimes", 2);
    // Registered without "when", so Ann's card is the answer whichever player is asked for.
    actions.set("friend/getPlayerInfo",
                makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"show", ann}})}}));
    // Sends the complete list of followed ids to the place where the login put it, 3 and then 17.
    // The fan count is not part of it.
    auto watch = [](Value ids) {
        return makeMap(
            {{"code", 0},
             {"message", ""},
             {"data",
              makeMap({{"autoStore",
                        makeMap({{"3", makeMap({{"17", makeMap({{"watch", ids}})}})}})}})}});
    };
    Value followCai = watch(makeList({kAnn, kCai}));
    followCai.set("when", makeMap({{"targetPlayerId", kCai}}));
    // The lists are fixed, not worked out from what came before. Following Cai gives Ann and Cai,
    // following anyone else gives Ann alone, and "friend/unWatch" below gives an empty list. In
    // the drive's order the list goes from {Ann} to {Ann, Cai}, then to empty and back to {Ann}.
    actions.set("friend/watch", makeList({followCai, watch(makeList({kAnn}))}));
    actions.set("friend/search",
                makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"show", ann}})}}));

    // The follows screen's tabs.
    const Value annRow = listed(kAnn, "Ann", 42, "2025-12-31 23:10:00", 48200, 31);
    const Value boRow = listed(kBo, "Bo", 55, "2025-12-30 08:00:00", 91500, 120);
    const Value caiRow = listed(kCai, "Cai", 33, "2025-12-31 23:55:00", 21000, 9);
    actions.set("friend/getClientListBase", okWith(makeMap({{"list", makeList({annRow})}})));
    // Cai has to stay second, since the drive follows the player in row 2 of this list.
    actions.set("friend/openSearchPage", okWith(makeMap({{"list", makeList({boRow, caiRow})}})));
    // Ann has to stay second here: the drive checks her name in row 2 and opens her card from it.
    actions.set(
        "friend/getHotList",
        okWith(makeMap(
            {{"list", makeList({boRow, annRow, caiRow,
                                listed(500030, "Dana", 29, "2025-12-29 12:00:00", 15000, 4)})}})));
    // The news joins the replay lists' choice, ahead of its default.
    Value news = okWith(friendNews());
    news.set("when", makeMap({{"replayType", 5}}));
    Value lists = makeList({news});
    // The earlier entry must be a list of replies, as each of its values is appended as one reply.
    // With no table there, the list holds the news alone.
    if (const ::Table* earlier = actions.get("replayList/getList").tablePtr())
        earlier->forEach([&](const Value&, const Value& reply) { lists.asTable().append(reply); });
    actions.set("replayList/getList", lists);
    actions.set("chat/shareReplay", ok());
    actions.set("friend/unWatch", watch(makeList({})));
}

// Type 1 mails carry items and type 0 mails none. The states of the item mails run from 0 for the
// new gift to 2 for a reward already taken and 3 for a mail that no longer shows in the list.
void addMailReplies(const Value& actions) {
    auto mail = [](int64_t id, int64_t type, int64_t state, const std::string& subject,
                   const char* content, const char* date) {
        return makeMap({{"id", id},
                        {"type", type},
                        {"state", state},
                        {"subject", subject},
                        {"from", "Demo Server"},
                        {"content", content},
                        {"date", date}});
    };
    Value gift = mail(103, 1, 0, "Login gift",
                      "Thank you for playing. Here is a #C3#small#R# gift.", "2025-12-31 20:00:00");
    gift.set("items", makeMap({{"10002", 100}, {"901", 2}}));
    Value bonus =
        mail(100, 1, 1, "Arena bonus", "Your arena rank earned these.", "2025-12-30 10:00:00");
    bonus.set("items", makeMap({{"10001", 2000}}));
    Value taken = mail(104, 1, 2, "Taken reward", "You took these already.", "2025-12-29 10:00:00");
    taken.set("items", makeMap({{"10001", 500}}));
    // Tests the hiding: the drive counts seven lines from these eight mails, and 105 is the one
    // left out.
    Value gone = mail(105, 1, 3, "Gone", "Taken one by one before.", "2025-12-28 10:00:00");
    gone.set("items", makeMap({{"10001", 1}}));
    // 107's subject is 28 bytes; 108's is ten three-byte characters.
    const Value list = makeList(
        {gift, bonus, taken, gone,
         mail(101, 0, 0, "Welcome", "Welcome to the demo server.", "2025-12-31 08:00:00"),
         mail(102, 0, 1, "Maintenance", "The server rests on Monday.", "2025-12-27 08:00:00"),
         mail(107, 0, 0, "Arena season ends on Sunday!", "Fight while you can.",
              "2025-12-31 23:00:00"),
         mail(108, 0, 1,
              "\xe5\x85\xac\xe4\xbc\x9a\xe6\x88\x98\xe5\x85\xac\xe4\xbc\x9a"
              "\xe6\x88\x98\xe5\x85\xac\xe4\xbc\x9a\xe6\x88\x98\xe5\x85\xac",
              "The guild war news.", "2025-12-26 08:00:00")});
    actions.set("mail/getMailList", okWith(makeMap({{"mailList", list}})));
    // These replies name no reward, not even "mail/getReward"; what a single mail gives is found
    // only in its own "items".
    for (const char* name : {"mail/read", "mail/getReward", "mail/delete", "mail/whileDelete"})
        actions.set(name, ok());
    // The 2000 matches mail 100, the only reward still open once the drive has taken 103 by
    // itself. Taking all first would still report just this amount.
    actions.set("mail/whileGetReward", okWith(makeMap({{"reward", makeMap({{"10001", 2000}})}})));
}

void addRankReplies(const Value& actions) {
    // The score doubles as the power value, and the memo gets the same marker "a" as a chat text.
    auto player = [](int64_t id, const char* name, int64_t score, int64_t likes, const char* memo) {
        return makeMap({{"playerId", id},
                        {"name", name},
                        {"avatar", 100001},
                        {"vip", 3},
                        {"privacy", 1},
                        {"level", 40},
                        {"title", 0},
                        {"score", score},
                        {"cp", score},
                        {"zanNumber", likes},
                        {"memo", std::string(memo) + "a"}});
    };
    // Scores fall by 1000 a row and likes by one: players(6, 90000) starts with 90000 points and 9
    // likes, then 89000 and 8. The drive relies on those 8 likes in row 2.
    auto players = [&](int64_t count, int64_t top) {
        Value list = makeTable();
        for (int64_t i = 1; i <= count; ++i)
            list.set(i, player(600000 + i, ("Player " + std::to_string(i)).c_str(),
                               top - 1000 * (i - 1), 10 - i, "Come and fight"));
        return list;
    };
    auto guild = [](int64_t avatar, const char* name, int64_t level, int64_t score) {
        return makeMap({{"avatar", avatar},
                        {"name", name},
                        {"level", level},
                        {"score", score},
                        {"headName", "Ann"},
                        {"membersNum", 20},
                        {"maxMembersNum", 30},
                        {"outNotice", "Welcome"}});
    };
    // The demo player's own place travels in "my", apart from the list; -1 with a score of 0 is
    // used where there is none.
    auto rankData = [](const Value& list, int64_t myRank, int64_t myScore) {
        return okWith(
            makeMap({{"list", list}, {"my", makeMap({{"rank", myRank}, {"score", myScore}})}}));
    };
    auto ranked = [](int64_t type, const Value& reply) {
        return when(makeMap({{"rankType", type}}), reply);
    };
    const Value guilds =
        makeList({guild(1, "Dawn", 5, 90000), guild(2, "Dusk", 4, 70000), guild(0, "", 1, 100)});
    // No entry here is a default, so a further rank type needs an entry of its own.
    actions.set(
        "rankList/clientGetRankList",
        makeList(
            {ranked(21, rankData(players(6, 90000), -1, 0)), ranked(1, rankData(guilds, -1, 0)),
             ranked(2, rankData(guilds, -1, 0)), ranked(4, rankData(players(8, 50000), 5, 20)),
             ranked(11, rankData(players(5, 300000), -1, 0)), ranked(12, rankData(guilds, -1, 0)),
             ranked(23, rankData(players(3, 5000), 1, 4000))}));
    actions.set("rankList/clientGetCpGlobalRankList", rankData(players(2, 120000), -1, 0));
    actions.set("pvpWeather/getCrossRankList", rankData(players(4, 800), -1, 0));
    actions.set("pvpWeather/getLocalServerRankList", rankData(players(3, 600), -1, 0));
    actions.set("pvpPeak/getScoreRankList", rankData(players(4, 2000), -1, 0));
    // The final stage's three boards of 16; the demo player stands third on board 2.
    Value boards = makeTable();
    // The top scores are 48000, 32000 and 16000. With 16 rows a board spans 15000, so board 1 ends
    // at 33000, above the start of board 2, and board 3 ends at 1000.
    for (int64_t b = 1; b <= 3; ++b) {
        Value board = players(16, 16000 * (4 - b));
        // Replaces the third row instead of adding one, which keeps the board at 16. The place
        // comes from the key, not from the score of 9999.
        if (b == 2) board.set(3, player(kPlayerId, "Demo", 9999, 0, "Me"));
        boards.set(b, board);
    }
    actions.set("pvpPeak/getFinalRankList", okWith(makeMap({{"list", boards}})));
    actions.set("guildInstance/getGlobalRankList", rankData(guilds, -1, 0));
    // A like pays a reward, which is why the drive has an awards display to close after it.
    actions.set("zan/zan", okWith(makeMap({{"reward", makeMap({{"10001", 100}})}})));
}

// Starts in the city and closes each window it opened, so another drive can follow. It needs the
// replies of addSocialReplies and the chat and follow data of addSocialLogin.
Value socialDrive() {
    constexpr const char* kChat = "city.chat.chat";
    constexpr const char* kFriend = "city.friend.friend";
    constexpr const char* kCard = "common.player_info";
    // A view's name contains dots, while the path to a control inside it is joined with slashes.
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    const std::string strip = "city.view/city.chat.chat_float/list_chat";
    // The typed text has 20 characters, so the counter falls from 50 to 30, and it returns to 50
    // when sending empties the field. The follow count of 1 and the 4 fans come from the login
    // data. Ignoring Cai's notice moves the duel with Ann up to row 1, so the same path is checked
    // twice with different texts.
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
        // The follows button through the tabs: Cai followed from the recommendation, the follow
        // notice ignored, the hot list's Ann into her card, unfollowed and followed again.
        makeMap({{"tap", "city.view/btn_friend"}}),
        makeMap({{"wait", at(kFriend, "list_follow/panel_row_player")}}),
        makeMap({{"expect", at(kFriend, "lab_focus_num")}, {"text", "Following:1/30"}}),
        makeMap({{"expect", at(kFriend, "lab_fans_num")}, {"text", "Fans:4"}}),
        makeMap({{"tap", at(kFriend, "btn_tab_search")}}),
        makeMap({{"tap", at(kFriend, "list_search/panel_row_player[2]/btn_follow")}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", at(kFriend, "list_search/panel_row_player[2]/btn_follow")},
                 {"visible", false}}),
        makeMap({{"tap", at(kFriend, "btn_tab_news")}}),
        makeMap({{"expect", at(kFriend, "list_news/panel_row_news[1]/lab_text")},
                 {"text", "[S5]-Cai followed you."}}),
        makeMap({{"tap", at(kFriend, "list_news/panel_row_news[1]/btn_ignore")}}),
        makeMap({{"expect", at(kFriend, "list_news/panel_row_news[1]/lab_text")},
                 {"text", "You challenged [S2]-Ann: won"}}),
        makeMap({{"tap", at(kFriend, "btn_tab_hot")}}),
        makeMap({{"expect", at(kFriend, "list_hot/panel_row_hot[2]/lab_name")}, {"text", "Ann"}}),
        makeMap({{"tap", at(kFriend, "list_hot/panel_row_hot[2]")}}),
        makeMap({{"tap", at(kCard, "btn_unfollow")}}),
        makeMap({{"tap", at(kCard, "btn_follow")}}),
        makeMap({{"wait", at(kCard, "btn_unfollow")}}),
        makeMap({{"tapOutside", kCard}}),
        makeMap({{"expect", kCard}, {"visible", false}}),
        makeMap({{"tap", at(kFriend, "btn_close")}}),
        makeMap({{"expect", kFriend}, {"visible", false}}),
    });
}

// Runs from the city through the mail, the notice board and the rankings. It takes rewards, so a
// second run on the same session would not find the same state.
Value mailDrive() {
    constexpr const char* kMail = "city.mail.mail";
    constexpr const char* kNotice = "city.gonggao";
    constexpr const char* kRank = "city.rank.rank";
    constexpr const char* kBoard = "city.rank.rank_person_cp";
    constexpr const char* kAwards = "common.awards_display";
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    // Date 2025-12-26 belongs to mail 108, the top line. Mail 103 is taken singly before the rest
    // are taken together, and the deletion must leave fewer than three lines. In the rankings, row
    // 2 starts with 10 - 2 = 8 likes, and the tap makes it the expected 9. Each awards display has
    // to be closed before the next tap, or that tap would meet the display instead.
    return makeList({
        makeMap({{"tap", "city.view/btn_yx"}}),
        makeMap({{"wait", at(kMail, "list_mail/panel_line[1]")}}),
        makeMap({{"expect", at(kMail, "lab_date")}, {"text", "2025-12-26"}}),
        // Lines 108, 107, 104, 103, 102, 101, 100: the gift mail 103 taken.
        makeMap({{"tap", at(kMail, "list_mail/panel_line[4]")}}),
        makeMap({{"expect", at(kMail, "lab_title")}, {"text", "Login gift"}}),
        makeMap({{"tap", at(kMail, "btn_get")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", at(kMail, "btn_get_all")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", at(kMail, "btn_delete_all")}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", at(kMail, "list_mail/panel_line[3]")}, {"visible", false}}),
        makeMap({{"tap", at(kMail, "btn_close")}}),
        makeMap({{"expect", kMail}, {"visible", false}}),
        // The notice board: notices 2, 8, 3; the gift of notice 8 claimed.
        makeMap({{"tap", "city.view/btn_gonggao"}}),
        makeMap({{"wait", at(kNotice, "list_title/btn_title[2]")}}),
        makeMap({{"expect", at(kNotice, "lab_heading")}, {"text", "Version 1.2"}}),
        makeMap({{"tap", at(kNotice, "list_title/btn_title[2]")}}),
        makeMap({{"expect", at(kNotice, "lab_heading")}, {"text", "A gift for the new season"}}),
        makeMap({{"tap", at(kNotice, "btn_get")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", at(kNotice, "img_claimed")}, {"visible", true}}),
        makeMap({{"tapOutside", kNotice}}),
        makeMap({{"expect", kNotice}, {"visible", false}}),
        // The rankings: the power board, the ranked arena list and a like.
        makeMap({{"tap", "city.view/btn_rank"}}),
        makeMap({{"wait", at(kRank, std::string(kBoard) + "/panel_place_1")}}),
        makeMap({{"wait", at(kRank, "btn_group_3")}}),
        makeMap({{"tap", at(kRank, "btn_group_3")}}),
        makeMap({{"wait", at(kRank, "list_rank/panel_line[1]")}}),
        makeMap({{"frames", 10}}),
        makeMap({{"tap", at(kRank, "list_rank/panel_line[2]/btn_zan")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", at(kRank, "list_rank/panel_line[2]/btn_zan/lab_zan")},
                 {"text", "Likes:9"}}),
        makeMap({{"tap", at(kRank, "btn_close")}}),
        makeMap({{"expect", kRank}, {"visible", false}}),
    });
}

}  // namespace demo
