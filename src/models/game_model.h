#pragma once
// GameModel: the client's mirror of the player's data on the game server, and the merge of every
// server reply and push into it.
//
// Model: the application creates one GameModel at start-up and a new one after every reload;
// construction makes it gGameModel. It holds the models by id (0 player, 1 items, 2 cards,
// 3 modules, 4 serverExInfo, 5 guildExInfo, 6 guildInfo), the account, the regeneration timers,
// the push dispatch, the last status record and the battle record of the last reply. The server
// owns every value; the client changes one only through the timers, modelSync and the push
// dispatch's chat fields.
//
// syncFromServer(data) merges one reply's or push's data member, in this order:
//   1. `time` sets the server clock, so timers started later in the merge count from it;
//   2. `autoStoreDel`: every model deletes its listed keys;
//   3. `autoStore`: numeric model ids ascending, then "battle"; the player entry refreshes the
//      timer maxima, and guild data is dropped whenever the player's guildId is 0;
//   4. `config` rows replace their tables in serverTsv; 5. `status` restarts the timers;
//   6. the account merges `account`, or else the top-level account fields;
//   7. "currencyRefresh" / "itemRefresh"; 8. "levelChange", then "vipChange";
//   9. a push goes on to the push dispatch, which acts kDispatchDelay seconds later;
//  10. "data_change" with the change record (model id -> set of top-level keys touched), when
//      the merge touched any model.
// autoStoreDel, autoStore, config and status are removed from the data; every other member is
// left to the caller, whose callback runs after every message of the merge. Engine thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/error_hook.h"
#include "base/ref.h"
#include "base/value.h"
#include "models/account.h"
#include "models/cards.h"
#include "models/cd_manager.h"
#include "models/items.h"
#include "models/modules.h"
#include "models/plain_models.h"
#include "models/push.h"
#include "models/server_ex_info.h"

enum class ServerData { Reply, Push };
enum class RunHook { No, Yes };
enum class Refresh { No, Yes };

class GameModel {
public:
    GameModel();
    ~GameModel();
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Merges one reply's or push's data member (see above); nil does nothing.
    void syncFromServer(const Value& data, ServerData kind = ServerData::Reply);
    // A reply's merge followed by its caller's callback, guarded.
    void syncFromServer(const Value& data, const std::function<void()>& callback);

    // An optimistic local update of one model by member name ("player", "cards", "account" ...),
    // right after a success reply that does not carry the change. With RunHook the model's
    // after-merge hook runs once more without data; with Refresh both refresh messages are
    // posted. Adds nothing to a change record and posts no "data_change" or "levelChange".
    void modelSync(std::string_view modelName, const Value& data, RunHook runHook = RunHook::No,
                   Refresh refresh = Refresh::No);

    // The regeneration timers; both refresh messages when a value rose.
    void update(double dt);

    // Marks the heroes' bonus data stale, and every hero for recalculation, when an update of
    // modules (3) or guildExInfo (5) touches a bonus source.
    void checkExtModelsChange(int64_t modelId, const Value& update);
    // The player's bonus sources {title (-1 for none), avatarFrames (frame id -> true),
    // collection, weapon, plan, god, harem, treasure, gem, technology {guild {level}, player
    // {skillLevel}}}, holding the model's records themselves: a caller that keeps it (the `ext`
    // of a battle side) takes a deep copy.
    Value getExtSources() const;
    // The player's ExtKVData (getExtSources formatted), rebuilt when stale; a deep copy the caller
    // may change.
    Value getCurExtData();

    // "currencyRefresh" when currency, then "itemRefresh" when items; both with neither.
    void postMsg(bool currency = false, bool items = false);
    // "levelChange", then "vipChange", for the values that moved since the last check.
    void checkPlayerDataChangeAndPostMsg();
    // The side effects of one update entry: the guild exploration message, and new empty guild
    // models while the player's guildId is 0.
    void checkAutoStoreDataChangeAndPostMsg(const Value& modelId, const Value& update);

    // Drops every model; the instance is not used again.
    void clean();
    bool isCleaned() const { return !player_; }

    // The models. Reading one after clean() is a programming error and throws.
    Player& player() const { return deref(player_); }
    Items& items() const { return deref(items_); }
    Cards& cards() const { return deref(cards_); }
    Modules& modules() const { return deref(modules_); }
    ServerExInfo& serverExInfo() const { return deref(serverExInfo_); }
    GuildExInfo& guildExInfo() const { return deref(guildExInfo_); }
    GuildInfo& guildInfo() const { return deref(guildInfo_); }
    Account& account() const { return deref(account_); }
    Push& push() const { return deref(push_); }
    CDManager& cdManager() const;
    // The last status record of a reply; nil before the first.
    const Value& status() const { return status_; }
    // Made from the last reply entry "battle"; null before the first.
    Battle* battle() const { return battle_.get(); }
    // {level, vip} as the last merge saw them.
    const Value& lastDatas() const { return lastDatas_; }

private:
    template <class T>
    static T& deref(const Ref<T>& model);

    // The ModelBase of a model id (not cards, which is no ModelBase); null for another id.
    ModelBase* modelById(const Value& id) const;
    ModelBase* modelByName(std::string_view name) const;
    void mergeEntry(const Value& id, const Value& record, Ownership ownership, bool& currency,
                    bool& items);
    void deleteEntry(const Value& id, const Value& record);
    void mergeAccount(const Table& data);

    Value lastDatas_;
    Ref<Account> account_;
    Ref<Player> player_;
    Ref<Cards> cards_;
    Ref<Items> items_;
    Ref<Modules> modules_;
    Ref<ServerExInfo> serverExInfo_;
    Ref<GuildInfo> guildInfo_;
    Ref<GuildExInfo> guildExInfo_;
    std::unique_ptr<CDManager> cdManager_;
    Ref<Push> push_;
    Value status_;
    Ref<Battle> battle_;
    Value changeRecord_;
    Value kvExtData_;
    bool extModelsChange_ = false;
};

// The single instance; null while there is none.
extern GameModel* gGameModel;

// serverTsv: design-table name -> the rows the server sent for it, each table replaced whole by
// the merge that carries it. Process-wide; start-up empties it.
const Value& serverTsv();
void resetServerTsv();

template <class T>
T& GameModel::deref(const Ref<T>& model) {
    if (!model) throw ClientError("GameModel: a model read after clean()");
    return *model;
}
