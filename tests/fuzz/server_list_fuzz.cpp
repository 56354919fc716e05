// Random bytes as a game server address, a server list file, a coop list reply and a login
// notice, then the choice of the current server and the server page's order over what was read.
// Every address accepted holds only host characters, a colon and digits; every row kept has a
// whole-number id, a numeric status and an accepted address; the chosen row lies in the list.
// No crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "utils/easy/server_list.h"

namespace {

void checkAddress(std::string_view address) {
    if (!serverlist::isHostPort(address)) return;
    if (address.empty() || address.size() > 253 + 6) std::abort();
    for (char c : address) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
        if (!ok) std::abort();
    }
}

void checkRows(const Value& rows) {
    if (!rows.isTable()) std::abort();
    const size_t count = rows.asTable().length();
    if (rows.asTable().size() != count) std::abort();
    rows.asTable().forEachIndex([](int64_t, const Value& row) {
        if (!serverlist::rowId(row)) std::abort();
        if (!row.get(serverlist::kSlotStatus).isNumber()) std::abort();
        if (!serverlist::isHostPort(serverlist::rowAddress(row))) std::abort();
        (void)serverlist::rowName(row);
    });
    for (bool ownSdk : {false, true}) {
        serverlist::ChoiceRules rules{ownSdk, ownSdk, makeMap({{1, 2}, {2, "x"}})};
        std::optional<serverlist::Choice> choice =
            serverlist::chooseCurrentServer(rows, {1, "127.0.0.1:8080"}, rules);
        if (count == 0 ? choice.has_value() : (!choice || choice->row < 1 || choice->row > count))
            std::abort();
    }
    for (auto reverse : {serverlist::ReverseOrder::No, serverlist::ReverseOrder::Yes}) {
        const size_t offered = serverlist::offeredRows(rows, false, reverse).size();
        if (offered > count || serverlist::offeredRows(rows, true, reverse).size() != count)
            std::abort();
        for (size_t g = 1; g <= serverlist::groupCount(offered); ++g) {
            auto [first, last] = serverlist::groupRange(g, offered);
            if (first > last || last > offered) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (setLogSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    checkAddress(text);
    const serverlist::ListFile file = serverlist::readListFile(text);
    if (file.kind == serverlist::ListFile::Kind::Url && !serverlist::isHostPort(file.url))
        std::abort();
    if (file.kind == serverlist::ListFile::Kind::Rows) checkRows(file.rows);

    if (Result<Value> reply = jsonDecode(text, JsonNumbers::FromText)) {
        const serverlist::CoopList coop = serverlist::readCoopList(*reply);
        if (!coop.mergeIds.isTable()) std::abort();
        if (!coop.bulletin.isNil() && !coop.bulletin.isTable()) std::abort();
        checkRows(coop.rows);
        (void)serverlist::sortedRoles(*reply);
        (void)serverlist::sortedRoles(reply->get("recordPlayer"));
    }
    if (std::optional<Value> memo = serverlist::decodeMemo(text); memo && !memo->isTable())
        std::abort();
    return 0;
}
