// LoginView: the server list step, the choice of the current server and the login notice.

#include <fmt/format.h>

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "def/app_def.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "utils/easy/server_list.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "views/login/login_view.h"

namespace {

constexpr std::string_view kTag = "[LoginView]";
// The list file of review mode.
constexpr std::string_view kReviewListFile = "serverlist.fbi";
constexpr std::string_view kMemoFile = "memo.txt";
constexpr int64_t kStatusIconMax = 4;

}  // namespace

// Review mode reads a fixed file; otherwise the channel's own file is used, and an unset one
// becomes an empty string. An empty name goes to the empty-list path at once and spends no try,
// since asking again would find the same empty name.
void LoginView::getServerList() {
    if (!gGameNet) return;
    const std::string file =
        app::IS_SHEN_HE ? std::string(kReviewListFile) : app::SERVER_LIST_FILE_URL.value_or("");
    if (file.empty()) {
        logWarn(kTag, "the channel names no server list file");
        onServerListEmpty();
        return;
    }
    gGameNet->doGET(
        file, [this](std::string_view body) { onServerListFile(body); }, Silent::No,
        [this] { onServerListFetchFailed(); }, ReplyOwner(this));
}

// Sorts the file into three outcomes: a bad URL counts as a failed fetch once the player confirms,
// a URL leads to a second request for the rows, and anything else is taken as the rows themselves.
// Those rows come with no notice, so getMemo fetches it.
void LoginView::onServerListFile(std::string_view body) {
    serverlist::ListFile file = serverlist::readListFile(body);
    if (file.kind == serverlist::ListFile::Kind::BadUrl) {
        // As a fetch that failed, budget and all: the network layer's panel, whose OK counts the
        // failure.
        if (gGameUI) {
            gGameUI->showHttpNetError(langtool::getStr("net_not_found"), [weak = weakSelf()] {
                if (Ref<ViewBase> self = weak.lock())
                    static_cast<LoginView*>(self.get())->onServerListFetchFailed();
            });
        }
        return;
    }
    setState(State::GetServerListSuccess);
    // Refilled before the branch, so the request for the rows starts with a full budget and not
    // with what the file fetch left over.
    httpRetryTime_ = kHttpRetryTime;
    if (file.kind == serverlist::ListFile::Kind::Url) {
        // GAME_URL first holds the address from the list file; selectServer later overwrites it
        // with the address of the chosen server.
        app::GAME_URL = file.url;
        getServerListByURL();
        return;
    }
    setCurrentServer(file.rows, Value());
}

void LoginView::onServerListFetchFailed() {
    if (takeRetry()) {
        getServerList();
        return;
    }
    setState(State::GetServerListFailed);
}

void LoginView::onServerListEmpty() {
    setState(State::GetServerListFailed);
    httpRetryTime_ = kHttpRetryTime;
    uieasy::showTip(langtool::getStr("server_list_empty"));
}

// Counts tries, the first one included, and refills itself when they run out. With a budget of 3,
// the first two failures return true and the third returns false and sets the count back to 3.
bool LoginView::takeRetry() {
    if (--httpRetryTime_ > 0) return true;
    httpRetryTime_ = kHttpRetryTime;
    return false;
}

void LoginView::getServerListByURL() {
    if (!gGameNet) return;
    gGameNet->doHttpPost(
        "coopServerList/getServerListData",
        [this](const Value& reply) {
            setState(State::GetCoopServerListSuccess);
            httpRetryTime_ = kHttpRetryTime;
            serverlist::CoopList list = serverlist::readCoopList(reply.get("data"));
            // Both globals are written before setCurrentServer, which copies MerageServerIds into
            // the rules of the choice.
            app::IS_DEVELOPER = list.isDeveloper;
            app::MerageServerIds = list.mergeIds;
            setCurrentServer(list.rows, list.bulletin);
        },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // No panel: the step asks once more, then the login button does.
            if (takeRetry()) {
                getServerListByURL();
            } else {
                setState(State::GetCoopServerListFailed);
            }
            return false;
        },
        {}, ReplyOwner(this));
}

void LoginView::setCurrentServer(const Value& rows, const Value& notice) {
    app::SERVER_LIST = rows;
    serverListHash_ = makeTable();
    if (const Table* t = rows.tablePtr()) {
        // A row without a readable id gets no entry in the hash, though it stays in SERVER_LIST.
        t->forEachIndex([&](int64_t, const Value& row) {
            if (std::optional<int64_t> id = serverlist::rowId(row)) serverListHash_.set(*id, row);
        });
    }
    serverlist::Remembered remembered;
    const Value id = userdata::getLocalData("server_id");
    // A stored id that is missing or not a whole number is ignored, and remembered.id keeps its
    // default.
    if (id.isNumber() && id.isIntegral()) remembered.id = id.asInt();
    remembered.address = userdata::getLocalData("server_ip").toString();
    const serverlist::ChoiceRules rules{app::IS_3_CHANNEL, app::CHANNEL == "pordell",
                                        app::MerageServerIds};
    std::optional<serverlist::Choice> choice =
        serverlist::chooseCurrentServer(rows, remembered, rules);
    if (!choice) {
        // Without a server there is nobody to log in at: the login button fetches the list again.
        onServerListEmpty();
        return;
    }
    const Value row = rows.get(static_cast<int64_t>(choice->row));
    selectServer(row.get(serverlist::kSlotAddress), row.get(serverlist::kSlotId),
                 choice->extra ? Value(*choice->extra) : Value());
    // The notice does not hold up the login: it opens after a delay or a reply, while the next
    // call goes on at once.
    getMemo(notice);
    onChooseServerOK_();
}

// Without a string address or with a nil id nothing changes, so address and id are replaced
// together or not at all.
void LoginView::selectServer(const Value& address, const Value& id, const Value& extra) {
    if (!address.isString() || id.isNil()) return;
    app::GAME_URL = std::string(address.asString());
    app::SERVER_ID = (app::CHANNEL == "pordell" && !extra.isNil()) ? extra : id;
    const Table* rows = app::SERVER_LIST.tablePtr();
    if (!rows) return;
    // The row is looked up by id even where extra became SERVER_ID. An id that is not a number
    // matches no row, and the labels stay as they were.
    const std::optional<double> wanted =
        id.isNumber() ? std::optional<double>(id.asNumber()) : std::nullopt;
    bool shown = false;
    rows->forEachIndex([&](int64_t, const Value& row) {
        // The walk goes on after a match, so this flag makes the first matching row win.
        if (shown || !wanted) return;
        const std::optional<int64_t> rowId = serverlist::rowId(row);
        // Id and address must both agree, which tells apart rows that share only one of them.
        if (rowId && static_cast<double>(*rowId) == *wanted &&
            serverlist::rowAddress(row) == address.asString()) {
            showSelectServer(row);
            shown = true;
        }
    });
}

void LoginView::showSelectServer(const Value& row) {
    const std::string name = serverlist::rowName(row);
    const int64_t status = serverlist::rowStatus(row);
    app::SERVER_NAME = name;
    labFwqmc_->setString(name);
    // The text key takes the status as it is, while the icon number is held within 1 to 4. Status
    // 7 asks for "server_status_7" but shows icon 4, and status 0 shows icon 1.
    labZhuangtai_->setString(langtool::getStr("server_status_" + std::to_string(status)));
    sprBiaoji_->setTexture(
        fmt::format("4_denglu_yq/fuwuqi_{}.astc", std::clamp<int64_t>(status, 1, kStatusIconMax)));
}

// A table that came with the list is used directly; otherwise the memo file is fetched silently. A
// file that does not decode sets MEMO to nil and still opens the notice, while a failed fetch does
// neither.
void LoginView::getMemo(const Value& notice) {
    if (notice.isTable()) {
        app::MEMO = notice;
        afterDelay(kNoticeDelay, [this] { openNotice(); });
        return;
    }
    if (!gGameNet) return;
    gGameNet->doGET(
        kMemoFile,
        [this](std::string_view body) {
            std::optional<Value> memo = serverlist::decodeMemo(body);
            app::MEMO = memo ? *memo : Value();
            afterDelay(kNoticeDelay, [this] { openNotice(); });
        },
        Silent::Yes, {}, ReplyOwner(this));
}

void LoginView::onChooseServerOK_() {
    setState(State::ChooseServerOk);
    showButtons();
    onChooseServerOK();
}

void LoginView::onChooseServerOK() {
    loginAccount();
}
