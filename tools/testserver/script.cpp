/*
 * Decodes and checks the server's script, picks the reply for a request and turns it into text. An
 * empty table does not tell a list from a record, so decodeScript parses a second time with each
 * empty list replaced by a marker string. That marker stays in the decoded values: the checks know
 * it, holdsValue matches it with an empty table, and encodeReply writes it back as []. An entry
 * picked by chooseReply becomes output through replyText or replyBody, which fall back on
 * replyRecord when the entry brings no text or body of its own.
 */
#include "script.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/json.h"
#include "base/number.h"

namespace testserver {

namespace {

// What an empty list of the script reads as. No script writes a text that starts with U+0001.
constexpr std::string_view kEmptyList = "\x01[]";

// The marker is a string by type, so a check for a text has to ask this as well.
bool isEmptyListMark(const Value& v) {
    return v.isString() && v.asString() == kEmptyList;
}

// Every "[" followed by nothing but white space and "]" outside a string becomes the marker.
std::string markEmptyLists(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escape is copied as a pair, so that an escaped quote does not end the string.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[') {
            size_t j = i + 1;
            while (j < text.size() &&
                   (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r'))
                ++j;
            // Only a bracket pair with nothing but white space inside is replaced; any other "["
            // is copied as it stands.
            if (j < text.size() && text[j] == ']') {
                // The marker is written with a JSON escape, as a raw control character may not
                // stand in a JSON string. Decoding turns it into kEmptyList. Setting i to the
                // closing bracket drops the white space between.
                out += R"("\u0001[]")";
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Callers that also accept an empty table test for that themselves.
bool isRecord(const Value& v) {
    const Table* t = v.tablePtr();
    return t && !t->isSequence();
}

// The kind checks of the script, each fault one line naming the member.
class ScriptCheck {
public:
    std::optional<std::string> fault;

    // Each top-level member is optional: an absent one reads as nil and is passed over.
    void root(const Value& s) {
        if (!isRecord(s)) return fail("the script is not a record");
        members(s, "", {"salt", "static", "templates", "limits", "http", "get", "ws"});
        text(s, "salt", "");
        text(s, "static", "");
        if (const Value t = s.get("templates"); !t.isNil()) {
            if (!isScriptList(t)) return fail("templates is not a list");
            listOf(t, "templates", [&](const Value& v, const std::string& at) {
                if (!v.isString() || isEmptyListMark(v)) fail(at + " is not a text");
            });
        }
        if (record(s, "limits", "")) {
            const Value l = s.get("limits");
            members(l, "limits.", {"seconds", "connections", "messages"});
            for (const char* k : {"seconds", "connections", "messages"})
                number(l, k, "limits.");
        }
        if (record(s, "http", "")) entries(s.get("http"), "http.");
        if (record(s, "get", "")) entries(s.get("get"), "get.");
        if (record(s, "ws", "")) {
            const Value ws = s.get("ws");
            members(ws, "ws.", {"actions", "unscripted", "pushes"});
            if (record(ws, "actions", "ws.")) entries(ws.get("actions"), "ws.actions.");
            if (const Value u = ws.get("unscripted"); !u.isNil()) entry(u, "ws.unscripted");
            pushes(ws.get("pushes"));
        }
    }

private:
    void fail(std::string line) {
        // Checks run on after a fault, and only the first one is kept and reported.
        if (!fault) fault = std::move(line);
    }
    // Turns a misspelt name into a fault instead of leaving it unread: "second" under limits gives
    // "unknown member limits.second".
    void members(const Value& record, const std::string& at,
                 std::initializer_list<std::string_view> known) {
        record.asTable().forEach([&](const Value& k, const Value&) {
            const std::string name = k.isString() ? std::string(k.asString()) : k.describe();
            if (std::find(known.begin(), known.end(), name) == known.end())
                fail("unknown member " + at + name);
        });
    }
    // False when the member is absent or not a record (the latter a fault).
    bool record(const Value& parent, const char* key, const std::string& at) {
        const Value v = parent.get(key);
        if (v.isNil()) return false;
        // An empty {} passes whatever isRecord says of it. An empty list fails, because its marker
        // is no table.
        if (!isRecord(v) && !(v.isTable() && v.asTable().empty())) {
            fail(at + key + " is not a record");
            return false;
        }
        return true;
    }
    void number(const Value& parent, const char* key, const std::string& at) {
        const Value v = parent.get(key);
        if (!v.isNil() && !v.isNumber()) fail(at + key + " is not a number");
    }
    void text(const Value& parent, const char* key, const std::string& at) {
        const Value v = parent.get(key);
        if (!v.isNil() && (!v.isString() || isEmptyListMark(v))) fail(at + key + " is not a text");
    }
    void flag(const Value& parent, const char* key, const std::string& at) {
        const Value v = parent.get(key);
        if (!v.isNil() && !v.isBool()) fail(at + key + " is not true or false");
    }
    // Hands f each item with its place, such as "ws.pushes[2]". The marker is no table, so an
    // empty list makes no calls.
    template <class F>
    void listOf(const Value& list, const std::string& at, F&& f) {
        if (const Table* t = list.tablePtr())
            t->forEachIndex(
                [&](int64_t i, const Value& v) { f(v, at + "[" + std::to_string(i) + "]"); });
    }

    void entries(const Value& byName, const std::string& at) {
        byName.asTable().forEach([&](const Value& k, const Value& v) {
            entry(v, at + (k.isString() ? std::string(k.asString()) : k.describe()));
        });
    }
    // An entry is one reply record or a list of them, and an empty table counts as a reply made of
    // defaults.
    void entry(const Value& e, const std::string& at) {
        // Without this test the marker, being a string, would get the less exact fault about
        // records and lists.
        if (isEmptyListMark(e)) return fail(at + " is an empty list of replies");
        if (isRecord(e) || (e.isTable() && e.asTable().empty())) return reply(e, at);
        if (!e.isTable()) return fail(at + " is not a reply record or a list of them");
        listOf(e, at, [&](const Value& r, const std::string& item) {
            if (!isRecord(r) && !(r.isTable() && r.asTable().empty()))
                return fail(item + " is not a reply record");
            reply(r, item);
        });
    }
    // Unknown members are no fault here, since replyRecord copies them into the reply. body may be
    // of any kind and is not checked.
    void reply(const Value& r, const std::string& at) {
        if (r.asTable().empty()) return;
        const std::string in = at + ".";
        number(r, "delay", in);
        text(r, "text", in);
        flag(r, "silence", in);
        flag(r, "stall", in);
        number(r, "status", in);
        text(r, "file", in);
        if (const Value w = r.get("when"); !w.isNil() && !isRecord(w))
            fail(in + "when is not a record");
        if (const Value c = r.get("close"); !c.isNil()) {
            if (!isRecord(c)) return fail(in + "close is not a record");
            number(c, "code", in + "close.");
            text(c, "reason", in + "close.");
        }
        if (const Value p = r.get("push"); !p.isNil()) {
            // This return leaves the whole method, so a check placed after this block would be
            // skipped for a push that is a single record.
            if (isRecord(p)) return;
            if (!isScriptList(p)) return fail(in + "push is not a record or a list of them");
            listOf(p, in + "push", [&](const Value& m, const std::string& item) {
                if (!isRecord(m)) fail(item + " is not a record");
            });
        }
    }
    void pushes(const Value& list) {
        if (list.isNil()) return;
        if (!isScriptList(list)) return fail("ws.pushes is not a list");
        listOf(list, "ws.pushes", [&](const Value& p, const std::string& at) {
            if (!isRecord(p)) return fail(at + " is not a record");
            members(p, at + ".", {"after", "every", "count", "message"});
            for (const char* k : {"after", "every", "count"})
                number(p, k, at + ".");
            if (const Value m = p.get("message"); !m.isNil() && !m.isTable())
                fail(at + ".message is not a record");
        });
    }
};

// The server's own members of a reply record, never written into the reply.
constexpr std::string_view kControlMembers[] = {"delay", "text",   "silence", "stall", "push",
                                                "close", "status", "body",    "when",  "file"};

bool isControlMember(const Value& key) {
    if (!key.isString()) return false;
    const std::string_view k = key.asString();
    return std::find(std::begin(kControlMembers), std::end(kControlMembers), k) !=
           std::end(kControlMembers);
}

// Compares one field with the value a "when" asks for. Request data is decoded without the marker,
// so a wanted empty list is met by an empty table.
bool holdsValue(const Value& have, const Value& want) {
    if (isEmptyListMark(want))
        return isEmptyListMark(have) || (have.isTable() && have.asTable().empty());
    // Numbers and numeric text match by value, as query fields arrive as text: a wanted 5 is met
    // by "5", and a wanted "5" by 5. Two strings are left to deepEquals.
    if (want.isNumber() || (want.isString() && have.isNumber())) {
        const std::optional<double> a = numberOrNumericText(have);
        const std::optional<double> b = numberOrNumericText(want);
        return a && b && *a == *b;
    }
    // A wanted record needs only its own members to match; others in the field are ignored.
    if (isRecord(want)) return have.isTable() && holdsFields(have, want);
    return deepEquals(have, want);
}

}  // namespace

Result<Value> decodeScript(std::string_view text) {
    // The text as it is first, so that a fault's position is the file's own.
    if (Result<Value> plain = jsonDecode(text); !plain) return plain.error();
    // The checks and the caller get this second tree, the one that holds the markers.
    Result<Value> script = jsonDecode(markEmptyLists(text));
    if (!script) return script.error();
    if (Result<void> checked = checkScript(*script); !checked) return checked.error();
    return script;
}

Result<void> checkScript(const Value& script) {
    ScriptCheck check;
    check.root(script);
    if (check.fault) return Error{*check.fault};
    return {};
}

// An empty table passes as a list too, so a value built without the marker is accepted.
bool isScriptList(const Value& v) {
    if (isEmptyListMark(v)) return true;
    const Table* t = v.tablePtr();
    return t && (t->empty() || t->isSequence());
}

// True when each member of when is met by the field of the same name: {"a": 1} holds for a=1&b=2.
// An empty when holds for any fields, and a value that is no table for none.
bool holdsFields(const Value& fields, const Value& when) {
    const Table* t = when.tablePtr();
    if (!t) return false;
    bool holds = true;
    t->forEach([&](const Value& k, const Value& want) {
        if (holds && !holdsValue(fields.get(k), want)) holds = false;
    });
    return holds;
}

// Gives nil when no reply fits, which callers take as the sign to try another source.
Value chooseReply(const Value& entry, int64_t turn, const Value& fields) {
    const Table* t = entry.tablePtr();
    // A lone reply serves every turn, as long as its "when" holds.
    if (!t || !t->isSequence()) {
        const Value when = entry.get("when");
        return when.isNil() || holdsFields(fields, when) ? entry : Value();
    }
    bool choice = false;
    // A single "when" anywhere in the list makes it a choice by fields, and turn is then ignored.
    t->forEachIndex([&](int64_t, const Value& r) { choice = choice || !r.get("when").isNil(); });
    // Turns count from 1 and the last reply repeats: with three replies, turn 5 gives the third.
    if (!choice) return t->get(std::clamp<int64_t>(turn, 1, static_cast<int64_t>(t->length())));
    Value chosen;
    t->forEachIndex([&](int64_t, const Value& r) {
        // The first fit wins, so a reply without "when" hides those after it and belongs at the
        // end.
        if (!chosen.isNil()) return;
        const Value when = r.get("when");
        if (when.isNil() || holdsFields(fields, when)) chosen = r;
    });
    return chosen;
}

// Fills in code, message and data with defaults, then adds the entry's other members beside them:
// {"code": 3, "level": 7} gives code 3, an empty message, empty data and level 7.
Value replyRecord(const Value& entry, const Value& tag) {
    Value out = makeTable();
    if (!tag.isNil()) out.set("requestTag", tag);
    out.set("code", entry.get("code").isNil() ? Value(0) : entry.get("code"));
    out.set("message", entry.get("message").isNil() ? Value("") : entry.get("message"));
    out.set("data", entry.get("data").isNil() ? makeTable() : entry.get("data"));
    if (const Table* t = entry.tablePtr()) {
        t->forEach([&](const Value& k, const Value& v) {
            // Members already set are kept, so the request's tag wins over a requestTag in the
            // entry; with a nil tag the entry's own is copied.
            if (isControlMember(k) || !out.get(k).isNil()) return;
            out.set(k, v);
        });
    }
    return out;
}

std::string encodeReply(const Value& v) {
    // The encoded marker includes its quotes, so replacing it leaves a bare [] and not a string.
    // It is encoded once and reused.
    static const std::string mark = jsonEncode(Value(kEmptyList));
    std::string out = jsonEncode(v);
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 2))
        out.replace(at, mark.size(), "[]");
    return out;
}

// A scripted text goes out as written, valid JSON or not. The tag is inserted in its JSON form, so
// a text tag brings its quotes and a missing one reads null.
std::string replyText(const Value& entry, const Value& tag) {
    const Value text = entry.get("text");
    if (!text.isString()) return encodeReply(replyRecord(entry, tag));
    constexpr std::string_view kTagMark = "{requestTag}";
    const std::string tagText = tag.isNil() ? std::string("null") : jsonEncode(tag);
    std::string out(text.asString());
    // Resuming after the inserted tag keeps a tag that itself contains the mark from being
    // expanded without end.
    for (size_t at = out.find(kTagMark); at != std::string::npos;
         at = out.find(kTagMark, at + tagText.size()))
        out.replace(at, kTagMark.size(), tagText);
    return out;
}

// A string body is sent raw, without quotes, and any other kind as JSON, the marker becoming [].
// With no body the standard record is sent, without a tag.
std::string replyBody(const Value& entry) {
    const Value body = entry.get("body");
    if (body.isString() && !isEmptyListMark(body)) return std::string(body.asString());
    if (!body.isNil()) return encodeReply(body);
    return encodeReply(replyRecord(entry, {}));
}

}  // namespace testserver
