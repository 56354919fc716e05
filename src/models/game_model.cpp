#include "models/game_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/value_arena.h"
#include "base/value_order.h"
#include "models/module_records.h"
#include "utils/easy/collection_attrs.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/message.h"

GameModel* gGameModel = nullptr;

namespace {

// Model ids (game::DATA_MODULE).
constexpr int64_t kPlayerId = 0;
constexpr int64_t kItemsId = 1;
constexpr int64_t kCardsId = 2;
constexpr int64_t kModulesId = 3;
constexpr int64_t kServerExInfoId = 4;
constexpr int64_t kGuildExInfoId = 5;
constexpr int64_t kGuildInfoId = 6;
constexpr std::string_view kBattleEntry = "battle";

// The top-level account fields that a reply may carry beside its own members.
constexpr std::string_view kAccountFields[] = {
    "userUrl", "password", "accountId",     "cryptPassword", "extAccount", "token",
    "guest",   "playerId", "reconnectSign", "globalChat",    "redDot",     "openServerDate"};

// The records whose updates change the heroes' bonus data.
constexpr ModulesRecord kModulesBonusSources[] = {
    ModulesRecord::godModule,       ModulesRecord::titleModule, ModulesRecord::weaponModule,
    ModulesRecord::treasureModule,  ModulesRecord::trickModule, ModulesRecord::companionModule,
    ModulesRecord::frameModule,     ModulesRecord::gemModule,   ModulesRecord::guildSkillModule,
    ModulesRecord::collectionModule};

Value& serverTsvSlot() {
    static Value tables = makeTable();
    return tables;
}

bool isId(const Value& id, int64_t n) {
    // A decoded id is an integer: its number is compared as it is.
    if (id.isInt()) return id.toInt() == n;
    return id.isReal() && id == Value(n);
}

bool has(const Value& record, const Value& key) {
    const Table* t = record.tablePtr();
    return t && t->has(key);
}

// Treasures and gems are items to the bag screens.
bool holdsItemRecord(const Value& record) {
    return has(record, recordNumber(ModulesRecord::treasureModule)) ||
           has(record, recordNumber(ModulesRecord::gemModule));
}

// Numeric ids ascending, then the other keys in the record's own order.
std::vector<Value> updateOrder(const Table& store) {
    // One block: the numbers first, sorted, then the other keys.
    std::vector<Value> order;
    order.reserve(store.size());
    store.forEach([&](const Value& k, const Value&) {
        if (k.isNumber()) order.push_back(k);
    });
    std::sort(order.begin(), order.end(), keyOrderLess);
    store.forEach([&](const Value& k, const Value&) {
        if (!k.isNumber()) order.push_back(k);
    });
    return order;
}

// A set of changed keys that would grow past a small table's first room.
constexpr size_t kGrownSetFrom = 4;

// Adds the record's top-level keys to the change record under the entry's key.
void noteChanges(const Value& change, const Value& id, const Value& record) {
    const Table* r = record.tablePtr();
    const Value* before = change.asTable().find(id);
    if (!before || !before->isTable()) {
        // The first record of the entry. Its set shares the record's keys, wherever they lie:
        // the change record lives for one merge, and the model mostly keeps the record anyway.
        // Its values are made only when a reader of the change record looks into the set.
        Ref<Table> keys = Table::make();
        if (r) keys->fillKeysAsSet(*r, ShareKeys::Always);
        change.set(id, Value(std::move(keys)));
        return;
    }
    Value keys = *before;
    if (!r) return;
    // A set left empty by an entry that was no record takes the keys the same way.
    if (keys.asTable().fillKeysAsSet(*r, ShareKeys::Always)) return;
    const Table& noted = keys.asTable();
    // A set noted before holds true for each key, as a set of both does. It is made in one
    // block at the size of both, in the same order, instead of growing key by key.
    if (r->size() > noted.size()) {
        // The record's keys first, then the fewer keys noted before (mostly a deletion's).
        change.set(id, Value(Table::keySetOf(*r, noted)));
        return;
    }
    if (noted.size() + r->size() > kGrownSetFrom) {
        change.set(id, Value(Table::keySetOf(noted, *r)));
        return;
    }
    r->forEach([&](const Value& k, const Value&) { keys.set(k, Value(true)); });
}

Value gameModelExtData() {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->getCurExtData() : makeTable();
}

Value gameModelCollectionAttrs() {
    if (!gGameModel || gGameModel->isCleaned()) return makeTable();
    return collection::getAllAddAttrs(
        gGameModel->modules().record(ModulesRecord::collectionModule));
}

Value tableOr(const Value& v) {
    return v.isTable() ? v : makeTable();
}

}  // namespace

const Value& serverTsv() {
    return serverTsvSlot();
}

void resetServerTsv() {
    serverTsvSlot() = makeTable();
}

GameModel::GameModel() {
    gGameModel = this;
    lastDatas_ = makeTable();
    account_ = makeRef<Account>();
    player_ = makeRef<Player>();
    cards_ = makeRef<Cards>();
    items_ = makeRef<Items>();
    modules_ = makeRef<Modules>();
    serverExInfo_ = makeRef<ServerExInfo>();
    guildInfo_ = makeRef<GuildInfo>();
    guildExInfo_ = makeRef<GuildExInfo>();
    cdManager_ = std::make_unique<CDManager>();
    push_ = makeRef<Push>(WeakRef<Account>(account_));
    changeRecord_ = makeTable();

    // Heroes read their bonus data from the current instance; the calculator is the one the
    // application installed (app/model_link.h).
    CardAttrSource source;
    source.extData = gameModelExtData;
    source.calcTotalKV = Card::attrSource().calcTotalKV;
    Card::setAttrSource(std::move(source));
    ExtLookups lookups = extLookups();
    lookups.collectionAttrs = gameModelCollectionAttrs;
    setExtLookups(std::move(lookups));
}

GameModel::~GameModel() {
    if (gGameModel == this) gGameModel = nullptr;
    clean();
}

CDManager& GameModel::cdManager() const {
    if (!cdManager_) throw ClientError("GameModel: a model read after clean()");
    return *cdManager_;
}

ModelBase* GameModel::modelById(const Value& id) const {
    if (!id.isIntegral()) return nullptr;
    switch (id.asInt()) {
        case kPlayerId:
            return player_.get();
        case kItemsId:
            return items_.get();
        case kModulesId:
            return modules_.get();
        case kServerExInfoId:
            return serverExInfo_.get();
        case kGuildExInfoId:
            return guildExInfo_.get();
        case kGuildInfoId:
            return guildInfo_.get();
        default:
            return nullptr;
    }
}

ModelBase* GameModel::modelByName(std::string_view name) const {
    if (name == "player") return player_.get();
    if (name == "items") return items_.get();
    if (name == "modules") return modules_.get();
    if (name == "serverExInfo") return serverExInfo_.get();
    if (name == "guildExInfo") return guildExInfo_.get();
    if (name == "guildInfo") return guildInfo_.get();
    if (name == "account") return account_.get();
    if (name == "battle") return battle_.get();
    return nullptr;
}

void GameModel::syncFromServer(const Value& data, const std::function<void()>& callback) {
    syncFromServer(data, ServerData::Reply);
    if (callback) guard("GameModel: reply callback", callback);
}

void GameModel::syncFromServer(const Value& data, ServerData kind) {
    Table* d = data.tablePtr();
    if (!d) return;
    if (isCleaned()) throw ClientError("GameModel: syncFromServer after clean()");

    // The server clock right after a reply's time is taken is that time: the status timers
    // count from it without reading the clock again.
    std::optional<double> replyTime;
    if (Value time = d->get("time"); time.isNumber()) {
        replyTime = time.asNumber();
        timetool::syncServerTime(*replyTime);
    }

    // A local record, so that a handler merging again cannot disturb this merge's record.
    Value change = makeTable();
    changeRecord_ = change;
    bool currency = false;
    bool items = false;

    if (const Table* deletions = d->get("autoStoreDel").tablePtr()) {
        deletions->forEach([&](const Value& id, const Value& record) {
            deleteEntry(id, record);
            if (isId(id, kItemsId) || (isId(id, kModulesId) && holdsItemRecord(record)))
                items = true;
            noteChanges(change, id, record);
        });
    }
    d->set("autoStoreDel", Value());

    Value store = d->get("autoStore");
    if (const Table* s = store.tablePtr()) {
        // When the data and this merge alone hold the store, the data lets go of it below, and a
        // record that only the store holds is the models' to keep (the heroes' arrays, the items).
        const bool storeHeldHere = heldOnlyBy(store, 2);
        for (const Value& id : updateOrder(*s)) {
            Value record = s->get(id);
            const Ownership ownership =
                storeHeldHere && heldOnlyBy(record, 2) ? Ownership::Taken : Ownership::Shared;
            mergeEntry(id, record, ownership, currency, items);
            noteChanges(change, id, record);
        }
    }
    d->set("autoStore", Value());

    if (const Table* config = d->get("config").tablePtr()) {
        config->forEach([&](const Value& name, const Value& rows) {
            const std::string table =
                name.isString() ? std::string(name.asString()) : numberToText(name);
            serverTsvSlot().set(name, formatServerCfgData(rows, table));
        });
    }
    d->set("config", Value());

    if (Value status = d->get("status"); !status.isNil()) {
        status_ = status;
        cdManager_->addStatusTimers(status, player_,
                                    replyTime ? std::floor(*replyTime) : CDManager::now());
    }
    d->set("status", Value());

    mergeAccount(*d);

    if (currency || items) postMsg(currency, items);
    checkPlayerDataChangeAndPostMsg();
    if (kind == ServerData::Push && push_) push_->getPushData(data);
    if (!change.asTable().empty()) {
        changeRecord_ = makeTable();
        message::postMessage("data_change", change);
    }
}

void GameModel::deleteEntry(const Value& id, const Value& record) {
    if (isId(id, kCardsId)) {
        cards_->syncDel(record);
    } else if (ModelBase* model = modelById(id)) {
        model->syncDel(record);
    }
}

void GameModel::mergeEntry(const Value& id, const Value& record, Ownership ownership,
                           bool& currency, bool& items) {
    if (id == Value(kBattleEntry)) {
        battle_ = makeRef<Battle>();
        battle_->init(record);
    } else if (isId(id, kCardsId)) {
        cards_->syncUpdate(record, ownership);
    } else if (ModelBase* model = modelById(id)) {
        model->syncUpdate(record, ownership);
    }
    if (isId(id, kPlayerId)) {
        currency = true;
        cdManager_->refreshStatusTimer(
            has(record, "level") ? CDManager::LevelChanged::Yes : CDManager::LevelChanged::No,
            has(record, "vip") ? CDManager::VipChanged::Yes : CDManager::VipChanged::No, *player_);
        if (record.get("guildId") == Value(0)) guildInfo_->clean();
    }
    if (isId(id, kItemsId) || (isId(id, kModulesId) && holdsItemRecord(record))) items = true;
    if (isId(id, kModulesId) || isId(id, kGuildExInfoId)) checkExtModelsChange(id.asInt(), record);
    checkAutoStoreDataChangeAndPostMsg(id, record);
}

void GameModel::mergeAccount(const Table& data) {
    if (const Value* account = data.find("account")) {
        account_->syncUpdate(*account);
        return;
    }
    if (data.empty()) return;
    constexpr size_t kFields = std::size(kAccountFields);
    // The fields found, by their place in kAccountFields. What is left of a reply mostly holds
    // fewer members than there are fields: then its names are matched instead of looking every
    // field up.
    const Value* found[kFields] = {};
    bool any = false;
    if (data.size() < kFields) {
        data.forEach([&](const Value& key, const Value& v) {
            if (!key.isString()) return;
            const std::string_view name = key.asString();
            for (size_t i = 0; i < kFields; ++i) {
                if (name == kAccountFields[i]) {
                    found[i] = &v;
                    any = true;
                    return;
                }
            }
        });
    } else {
        for (size_t i = 0; i < kFields; ++i) {
            found[i] = data.find(kAccountFields[i]);
            any = any || found[i];
        }
    }
    if (!any) return;
    // Set in the order of kAccountFields, as the account has always taken them.
    Ref<Table> fields = Table::make();
    for (size_t i = 0; i < kFields; ++i) {
        if (found[i]) fields->set(kAccountFields[i], *found[i]);
    }
    account_->syncUpdate(Value(std::move(fields)));
}

void GameModel::checkAutoStoreDataChangeAndPostMsg(const Value& modelId, const Value& update) {
    if (isId(modelId, kModulesId) && has(update, int64_t{64}))
        message::postMessage("msgGuildTansuoChange");
    // Guild data that arrives while the player has no guild is dropped; the player entry merges
    // first, so a reply that brings a new guildId keeps the guild records it carries.
    if (player_->get("guildId") == Value(0)) {
        guildInfo_ = makeRef<GuildInfo>();
        guildExInfo_ = makeRef<GuildExInfo>();
    }
}

void GameModel::checkExtModelsChange(int64_t modelId, const Value& update) {
    if (extModelsChange_) return;
    bool touched = false;
    if (modelId == kModulesId) {
        for (ModulesRecord r : kModulesBonusSources)
            touched = touched || has(update, recordNumber(r));
    } else if (modelId == kGuildExInfoId) {
        touched = has(update, recordNumber(GuildExRecord::guildTechModule));
    }
    if (!touched) return;
    extModelsChange_ = true;
    cards_->setAllCardsDirty();
}

Value GameModel::getExtSources() const {
    const Modules& m = modules();
    Value title = m.record(ModulesRecord::titleModule).get("playerTitle");
    Ref<Table> frames = Table::make();
    Value owned = uieasy::getOwnFrameData(
        player_->getInt("vip"), m.record(ModulesRecord::frameModule), timetool::getTime());
    owned.asTable().forEachIndex([&](int64_t, const Value& id) { frames->set(id, Value(true)); });
    Value guildTech = guildExInfo_->get(recordNumber(GuildExRecord::guildTechModule));
    Value source = makeMap({
        {"title", title.isNil() ? Value(-1) : title},
        {"avatarFrames", Value(std::move(frames))},
        {"collection", tableOr(m.record(ModulesRecord::collectionModule))},
        {"weapon", m.record(ModulesRecord::weaponModule)},
        {"plan", m.record(ModulesRecord::trickModule)},
        {"god", m.record(ModulesRecord::godModule)},
        {"harem", m.record(ModulesRecord::companionModule)},
        {"treasure", m.record(ModulesRecord::treasureModule)},
        {"gem", m.record(ModulesRecord::gemModule)},
        {"technology",
         makeMap(
             {{"guild", makeMap({{"level", tableOr(guildTech.get("level"))}})},
              {"player", makeMap({{"skillLevel", tableOr(m.record(ModulesRecord::guildSkillModule)
                                                             .get("skillLevel"))}})}})},
    });
    return source;
}

Value GameModel::getCurExtData() {
    if (kvExtData_.isNil() || extModelsChange_) {
        extModelsChange_ = false;
        kvExtData_ = formatExtData(getExtSources());
    }
    return kvExtData_.deepCopy();
}

void GameModel::postMsg(bool currency, bool items) {
    if (!currency && !items) currency = items = true;
    if (currency) message::postMessage("currencyRefresh");
    if (items) message::postMessage("itemRefresh");
}

void GameModel::checkPlayerDataChangeAndPostMsg() {
    Value level = player_->get("level");
    if (!(level == lastDatas_.get("level"))) {
        lastDatas_.set("level", level);
        message::postMessage("levelChange");
    }
    Value vip = player_->get("vip");
    if (!(vip == lastDatas_.get("vip"))) {
        lastDatas_.set("vip", vip);
        message::postMessage("vipChange");
    }
}

void GameModel::modelSync(std::string_view modelName, const Value& data, RunHook runHook,
                          Refresh refresh) {
    if (modelName == "cards" && cards_) {
        cards_->syncUpdate(data);
    } else if (ModelBase* model = isCleaned() ? nullptr : modelByName(modelName)) {
        model->syncUpdate(data);
        if (runHook == RunHook::Yes) model->handleAfterSync(Value(), SyncKind::Update);
    }
    if (refresh == Refresh::Yes) postMsg();
}

void GameModel::update(double dt) {
    if (cdManager_ && cdManager_->update(dt)) postMsg();
}

void GameModel::clean() {
    lastDatas_ = Value();
    account_.reset();
    player_.reset();
    cards_.reset();
    items_.reset();
    modules_.reset();
    serverExInfo_.reset();
    guildInfo_.reset();
    guildExInfo_.reset();
    cdManager_.reset();
    status_ = Value();
    battle_.reset();
    push_.reset();
    kvExtData_ = Value();
    extModelsChange_ = false;
    // A large account's models leave most of their memory with malloc until it is asked.
    valuemem::returnFreeMemory();
}
