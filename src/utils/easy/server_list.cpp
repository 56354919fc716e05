/*
 * Checks server lists from outside and works out what the login screens need from them.
 * readListFile and readCoopList both pass their rows through readServerRows, which drops faulty
 * rows and hands on copies with a numeric status. chooseCurrentServer, offeredRows and the row
 * accessors are meant for these kept rows, while sortedRoles and serverOfPlayer deal with the
 * account's roles. No state is kept between calls.
 */
#include "utils/easy/server_list.h"

#include <algorithm>
#include <cmath>

#include "base/json.h"
#include "base/log.h"
#include "base/number.h"

namespace serverlist {

namespace {

constexpr std::string_view kTag = "[ServerList]";
constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxLabelLength = 63;
constexpr int64_t kMaxPort = 65535;

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool isHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxHostLength) return false;
    // Counts the characters since the last dot, which is how empty labels show: "a..b" fails at
    // the second dot and "a." at the final test.
    size_t label = 0;
    for (char c : host) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        if (!isHostChar(c) || ++label > kMaxLabelLength) return false;
    }
    return label > 0;
}

bool isPort(std::string_view port) {
    // Five digits at most keep n at or below 99999, so it cannot overflow. Leading zeros pass:
    // "00080" reads as 80.
    if (port.empty() || port.size() > 5) return false;
    int64_t n = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= kMaxPort;
}

bool isList(const Value& v) {
    const Table* t = v.tablePtr();
    // An empty table is accepted by a test of its own, so a list without rows is valid input and
    // not a fault.
    return t && (t->empty() || t->isSequence());
}

std::optional<int64_t> wholeNumber(const Value& v) {
    if (!v.isNumber() || !v.isIntegral()) return std::nullopt;
    return v.asInt();
}

// Why a row is dropped; nothing when it is kept.
std::optional<std::string_view> rowFault(const Value& row) {
    // The shape is tested first because the slot reads below need a table. An empty table passes
    // isList, hence the second test.
    if (!isList(row) || row.asTable().empty()) return "it is no list";
    if (!wholeNumber(row.get(kSlotId))) return "its id is no whole number";
    const Value address = row.get(kSlotAddress);
    if (!address.isString() || !isHostPort(address.asString())) return "its address is refused";
    return std::nullopt;
}

}  // namespace

bool isHostPort(std::string_view address) {
    // The split is at the first colon and the rest must be digits alone, so "host:80:90" and
    // "host:80/x" are both refused.
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return isHost(address);
    return isHost(address.substr(0, colon)) && isPort(address.substr(colon + 1));
}

Value readServerRows(const Value& list) {
    Value rows = makeTable();
    if (!isList(list)) return rows;
    // Numbers the kept rows without gaps: if row 2 of 3 is dropped, the result has rows 1 and 2.
    // chooseCurrentServer counts on this when it walks from 1 to the length. The log shows the
    // position in the source list.
    int64_t kept = 0;
    list.asTable().forEachIndex([&](int64_t index, const Value& row) {
        if (std::optional<std::string_view> fault = rowFault(row)) {
            logf(LogLevel::Warn, kTag, "server row {} is dropped: {}", index, *fault);
            return;
        }
        // Copied before the status is filled in, so the caller's list stays as it was.
        Value copy = row.deepCopy();
        if (!copy.get(kSlotStatus).isNumber()) copy.set(kSlotStatus, kClosedStatus);
        rows.set(++kept, copy);
    });
    return rows;
}

ListFile readListFile(std::string_view body) {
    ListFile file;
    Result<Value> decoded = jsonDecode(body);
    if (!decoded) {
        logf(LogLevel::Warn, kTag, "the server list is no JSON: {}", decoded.error().message);
        // A body that does not decode keeps the default kind Rows, so to the caller it looks like
        // an empty list.
        file.rows = makeTable();
        return file;
    }
    const Value url = decoded->get("url");
    // An empty record counts as a list and goes on to the row reading, as does a record without
    // `url`; both end with no rows.
    if (decoded->isTable() && !isList(*decoded) && !url.isNil()) {
        if (url.isString() && isHostPort(url.asString())) {
            file.kind = ListFile::Kind::Url;
            file.url = std::string(url.asString());
        } else {
            logWarn(kTag, "the server list's url is refused");
            file.kind = ListFile::Kind::BadUrl;
        }
        // For Url and BadUrl, `rows` is left nil, so callers must look at `kind` first.
        return file;
    }
    file.rows = readServerRows(*decoded);
    return file;
}

CoopList readCoopList(const Value& data) {
    CoopList list;
    const Value developer = data.get("isDeveloper");
    // A number such as 1 does not switch the developer view on; just a boolean true does.
    list.isDeveloper = developer.isBool() && developer.asBool();
    const Value merged = data.get("merageServerIds");
    list.mergeIds = merged.isTable() ? merged : makeTable();
    list.rows = readServerRows(data.get("serverListData"));
    const Value bulletin = data.get("loginBulletin");
    if (bulletin.isTable()) list.bulletin = bulletin;
    return list;
}

std::optional<Value> decodeMemo(std::string_view body) {
    // FromText has number-like text read as numbers, keys included, unlike the plain decoding in
    // readListFile.
    Result<Value> decoded = jsonDecode(body, JsonNumbers::FromText);
    if (!decoded || !decoded->isTable()) {
        logWarn(kTag, "memo.txt holds no notice record");
        return std::nullopt;
    }
    return *decoded;
}

std::string rowName(const Value& row) {
    return textOrNumberText(row.get(kSlotName));
}

int64_t rowStatus(const Value& row) {
    const Value status = row.get(kSlotStatus);
    return status.isNumber() ? status.toInt(kClosedStatus) : kClosedStatus;
}

std::optional<int64_t> rowId(const Value& row) {
    return wholeNumber(row.get(kSlotId));
}

std::string rowAddress(const Value& row) {
    return row.getString(kSlotAddress);
}

// Tries the remembered server, then the status rule, then the first row; each step runs only if
// the one before found nothing.
std::optional<Choice> chooseCurrentServer(const Value& rows, const Remembered& remembered,
                                          const ChoiceRules& rules) {
    const Table* t = rows.tablePtr();
    const size_t count = t ? t->length() : 0;
    if (count == 0) return std::nullopt;

    std::optional<int64_t> wanted = remembered.id;
    if (rules.mergeServers && wanted) {
        // An id without a whole-number entry in the map is kept as it is.
        if (std::optional<int64_t> mapped = wholeNumber(rules.mergeIds.get(*wanted)))
            wanted = mapped;
    }
    std::optional<size_t> found;
    if (wanted) {
        for (size_t i = 1; i <= count && !found; ++i) {
            const Value row = rows.get(static_cast<int64_t>(i));
            // Both must match: a remembered id whose address has changed is not found here. With
            // id 12 merged into 3, the row sought has id 3 and the remembered address, while
            // `extra` below still carries 12.
            if (rowId(row) == wanted && rowAddress(row) == remembered.address) found = i;
        }
    }
    if (!found && rules.ownSdk) {
        for (size_t i = 1; i <= count && !found; ++i) {
            const int64_t status = rowStatus(rows.get(static_cast<int64_t>(i)));
            if (status == 1 || status == 2) found = i;
        }
    }
    // Row 1 exists because an empty list has already returned.
    Choice choice{found.value_or(1), std::nullopt};
    if (rules.mergeServers) {
        choice.extra =
            remembered.id ? remembered.id : rowId(rows.get(static_cast<int64_t>(choice.row)));
    }
    return choice;
}

std::vector<Value> offeredRows(const Value& rows, bool developer, ReverseOrder reverse) {
    std::vector<Value> offered;
    if (const Table* t = rows.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& row) {
            // A row without a numeric status counts as closed (4), which is not among the hidden
            // codes, so it is offered.
            const int64_t status = rowStatus(row);
            if (developer || (status != 5 && status != 7 && status != 8)) offered.push_back(row);
        });
    }
    if (reverse == ReverseOrder::Yes) {
        std::reverse(offered.begin(), offered.end());
    } else {
        // Kept rows carry whole-number ids, so the order is total.
        std::stable_sort(offered.begin(), offered.end(), [](const Value& a, const Value& b) {
            return rowId(a).value_or(0) < rowId(b).value_or(0);
        });
    }
    return offered;
}

size_t groupCount(size_t total) {
    // 0 servers give 0 groups, 10 give 1 and 21 give 3.
    return (total + kGroupSize - 1) / kGroupSize;
}

std::pair<size_t, size_t> groupRange(size_t group, size_t total) {
    // `group` must be at least 1, since 0 would wrap around in unsigned arithmetic. With 25
    // servers, group 3 gives {21, 25}.
    const size_t first = (group - 1) * kGroupSize + 1;
    return {first, std::min(group * kGroupSize, total)};
}

std::vector<Role> sortedRoles(const Value& recordPlayer) {
    std::vector<Role> roles;
    const Table* t = recordPlayer.tablePtr();
    if (!t) return roles;
    t->forEach([&](const Value& key, const Value& record) {
        std::optional<int64_t> id = wholeNumber(key);
        if (!id) {
            logf(LogLevel::Warn, kTag, "a role record under {} is left out", key.describe());
            return;
        }
        const Value timer = record.get("timer");
        double at = timer.isNumber() ? timer.asNumber() : 0;
        // NaN compares false with everything and would break the strict ordering that std::sort
        // requires; infinite times become 0 as well.
        if (!std::isfinite(at)) at = 0;
        roles.push_back({*id, at, record});
    });
    std::sort(roles.begin(), roles.end(), [](const Role& a, const Role& b) {
        if (a.timer != b.timer) return a.timer > b.timer;
        // std::sort does not keep the order of equal elements, so the id settles ties and the
        // result does not depend on the map's order.
        return a.playerId < b.playerId;
    });
    return roles;
}

int64_t serverOfPlayer(int64_t playerId) {
    // Rounded down, also for a negative id.
    const int64_t q = playerId / 100000;
    return (playerId % 100000 != 0 && playerId < 0) ? q - 1 : q;
}

}  // namespace serverlist
