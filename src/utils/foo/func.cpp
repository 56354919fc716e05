/*
 * Works on dynamic Values: copies tables while rewriting keys or texts, normalises reward data,
 * picks random elements and prints values as text. The converters recurse over nested tables into
 * new ones and carry a depth counter, so a cyclic table ends in an exception. The dump instead
 * remembers the tables it has met. tableGetRandom is the one function here that writes to a table
 * it is given, and it advances the caller's generator as well.
 */
#include "utils/foo/func.h"

#include <unordered_map>

#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "base/value_order.h"
#include "utils/foo/mrandom.h"

namespace {

// depth counts the tables above the current one. The outermost has 0, so 1025 nested tables pass
// and one more throws.
void checkDepth(int depth, const char* what) {
    if (depth > kMaxDataDepth) {
        throw ValueKindError(std::string(what) + ": data nested too deep (a cycle?)");
    }
}

// The number a text value reads as, or the value itself.
Value numericValue(const Value& v) {
    if (!v.isString()) return v;
    if (auto n = parseFiniteNumber(v.asString())) return *n;
    return v;
}

enum class Convert { KeysOnly, KeysAndValues };

// Keys go through numericKey in both modes; the mode decides only about text values. {"1" = "5"}
// becomes {1 = 5} with KeysAndValues and {1 = "5"} with KeysOnly.
Value toNumbersAt(const Value& v, Convert mode, int depth) {
    const Table* t = v.tablePtr();
    if (!t) return mode == Convert::KeysAndValues ? numericValue(v) : v;
    checkDepth(depth, "fmtTableKV2Number");
    Ref<Table> out = Table::make(t->length());
    t->forEach([&](const Value& k, const Value& val) {
        Value nv = val.isTable()                    ? toNumbersAt(val, mode, depth + 1)
                   : mode == Convert::KeysAndValues ? numericValue(val)
                                                    : val;
        out->set(numericKey(k), std::move(nv));
    });
    return Value(std::move(out));
}

// The number key 1 and the text key "1" both end up as "1"; the entry walked later then replaces
// the earlier one.
Value keyToStringAt(const Value& v, int depth) {
    const Table* t = v.tablePtr();
    if (!t) return v;
    checkDepth(depth, "keyToString");
    Ref<Table> out = Table::make(0, t->size());
    t->forEach([&](const Value& k, const Value& val) {
        Value key = k.isString() ? k : Value(k.isNumber() ? numberToText(k) : k.describe());
        out->set(key, keyToStringAt(val, depth + 1));
    });
    return Value(std::move(out));
}

// Gives nil for an empty table, which checkTable2Data relies on: nil is not a table, so the empty
// table gets wrapped.
Value firstElement(const Table& t) {
    if (t.length() > 0) return t.get(int64_t{1});
    Value first;
    bool found = false;
    // The callback cannot stop the walk, so the flag keeps later values from replacing the first.
    t.forEach([&](const Value&, const Value& v) {
        if (!found) first = v, found = true;
    });
    return first;
}

std::string keyText(const Value& k) {
    return k.isNumber() ? numberToText(k) : k.describe();
}

// State of one dump. seen maps each table's identity to the key it was first met under and is
// never cleared, so a table that is merely shared is expanded once, just like one that contains
// itself.
struct Dumper {
    int maxDepth;
    ShowClass showClass;
    std::unordered_map<const void*, std::string> seen;
    std::string out;

    void line(int indent, const std::string& text) {
        out.append(static_cast<size_t>(indent) * 4, ' ');
        out += text;
        out += '\n';
    }

    void field(int indent, const std::string& key, const Value& v, int level) {
        if (const Table* t = v.tablePtr()) {
            // Registered before the depth test, so a table cut off by the limit also counts as met
            // and later shows as a reference.
            auto [it, fresh] = seen.emplace(v.identity(), key);
            if (!fresh) {
                line(indent, "+" + key + " {." + it->second + "}");
            } else if (level > maxDepth) {
                line(indent, "+" + key + " ... [table]");
            } else {
                line(indent, "+" + key);
                fields(indent + 1, *t, level + 1);
            }
            return;
        }
        if (v.isFunction() || v.isObject()) {
            line(indent, "+" + key + " [" + v.describe() + "]");
        } else {
            line(indent, "+" + key + " [" + v.kindName() + " " + keyText(v) + "]");
        }
    }

    void fields(int indent, const Table& t, int level) {
        for (const Value& k : sortedKeys(t)) {
            if (showClass == ShowClass::No && k.isString() && k.asString() == "class") continue;
            field(indent, keyText(k), t.get(k), level);
            // Checked after each field, so the text can run past the limit; every enclosing level
            // returns at its own check, and dumpText trims the excess.
            if (out.size() > 50000) return;
        }
    }
};

}  // namespace

bool isCCObject(const Value& x) {
    return x.isObject();
}

bool isRef(const Value& x) {
    return x.isObject();
}

bool isCallable(const Value& x) {
    return x.isFunction();
}

Value deepCopy(const Value& v) {
    return v.deepCopy();
}

Value clone(const Value& v) {
    return v.deepCopy();
}

// ".skel" is looked for first and anywhere in the path, so it wins over ".json". "hero.json" gives
// 5, as the zero-based position 4 is raised by one.
Value isSpineFilePath(std::string_view path) {
    if (path.find(".skel") != std::string_view::npos) return Value(true);
    size_t pos = path.find(".json");
    if (pos != std::string_view::npos) return Value(static_cast<int64_t>(pos + 1));
    return Value();
}

Value fmtTableKV2Number(const Value& v) {
    return toNumbersAt(v, Convert::KeysAndValues, 0);
}

Value keyToNumber(const Value& v) {
    return toNumbersAt(v, Convert::KeysOnly, 0);
}

Value keyToString(const Value& v) {
    return keyToStringAt(v, 0);
}

// List positions become texts too: {7, 8} reaches jsonEncode with the keys "1" and "2".
std::string jsonEncodeMap(const Value& v) {
    return jsonEncode(keyToString(v));
}

Value addNumbers(const Value& a, const Value& b) {
    if (!a.isNumber() || !b.isNumber()) {
        throw ValueKindError(std::string("attempt to add a ") + a.kindName() + " and a " +
                             b.kindName());
    }
    if (a.isInt() && b.isInt()) {
        int64_t sum;
        // The builtin returns true on overflow, and the sum is then made in floating point below:
        // the largest int64 plus 1 gives 9223372036854775808.0.
        if (!__builtin_add_overflow(a.asInt(), b.asInt(), &sum)) return Value(sum);
    }
    return Value(a.asNumber() + b.asNumber());
}

// The default is tried before the shape. Without one, nil gives an empty table, while false is
// wrapped as {false}.
CheckedData checkTableData(const Value& v, const Value& def) {
    if (!v.truthy() && !def.isNil()) return {def, false};
    if (!v.isTable()) return {v.isNil() ? makeTable() : makeList({v}), false};
    return {v, true};
}

// 5 becomes {{5}}, {5, 2} becomes {{5, 2}}, and {{5, 2}} comes back as it is with the flag true.
// nil without a default gives a list holding one empty table.
CheckedData checkTable2Data(const Value& v, const Value& def) {
    if (!v.truthy() && !def.isNil()) return {def, false};
    if (!v.isTable()) return {makeList({v.isNil() ? makeTable() : makeList({v})}), false};
    // Only the first element decides; the others are not examined.
    if (!firstElement(v.asTable()).isTable()) return {makeList({v}), false};
    return {v, true};
}

// The number of draws depends on the branch: one for a count of 1, count - n when filling up with
// Repeat, n - count when reducing, none otherwise. With a seeded generator, a change to this
// shifts every later result drawn from it.
Value tableGetRandom(MyRandom& rng, const Value& list, int64_t count, Repeat repeat) {
    Table& t = list.asTable();
    const int64_t n = static_cast<int64_t>(t.length());
    if (count < 1 || n == 0) return makeTable();
    if (count == 1) return makeList({t.get(rng.random(1, n))});
    if (n <= count) {
        // The caller gets its own table here, not a copy, so writing to the result changes the
        // input.
        if (repeat == Repeat::No) return list;
        Ref<Table> out = Table::make(static_cast<size_t>(count));
        for (int64_t i = 1; i <= n; ++i)
            out->append(t.get(i));
        for (int64_t i = n; i < count; ++i)
            out->append(t.get(rng.random(1, n)));
        return Value(std::move(out));
    }
    // With {a, b, c, d, e} and count 3 there are two rounds: drawing 2 gives {a, e, c, d}, then
    // drawing 4 gives {a, e, c}. The survivors can change order. The length is read anew each
    // round because the last position has just been removed.
    for (int64_t i = 0; i < n - count; ++i) {
        int64_t len = static_cast<int64_t>(t.length());
        int64_t pos = rng.random(1, len);
        t.set(pos, t.get(len));
        t.set(len, Value());
    }
    return list;
}

// {a = {1, 2}, b = 3, c = {}} counts 2 + 1 + 0 = 3; a value that is not a table counts 0.
int64_t getTable2DataCount(const Value& map) {
    int64_t total = 0;
    if (const Table* t = map.tablePtr()) {
        t->forEach([&](const Value&, const Value& v) {
            const Table* inner = v.tablePtr();
            total += inner ? static_cast<int64_t>(inner->size()) : 1;
        });
    }
    return total;
}

std::string dumpText(const Value& v, std::string_view tag, int depth, ShowClass showClass,
                     SourceLocation where) {
    Dumper d{depth, showClass, {}, {}};
    const std::string frame = "++++------------------------------";
    d.out = frame + "\ndump from: ";
    if (!tag.empty()) d.out += " tag:" + std::string(tag) + " ";
    d.out += std::string(where.file_name()) + ":" + std::to_string(where.line()) + "\n";
    if (const Table* t = v.tablePtr()) {
        // The root is registered under an empty key, so a reference back to it prints as {.}.
        d.seen.emplace(v.identity(), "");
        // Levels start at 1: a depth of 1 expands the tables directly inside the root and cuts
        // those below them.
        d.fields(0, *t, 1);
    } else {
        d.line(0, std::string("[") + v.kindName() + " " + keyText(v) + "]");
    }
    // The limit counts bytes and includes the heading, so the cut may fall inside a line. The
    // closing frame is added afterwards.
    if (d.out.size() > 50000) {
        d.out.resize(50000);
        d.out += " ... more\n";
    }
    d.out += frame + "\n";
    return d.out;
}

void print_r(const Value& v, std::string_view tag, int depth, ShowClass showClass,
             SourceLocation where) {
    // Tested before the text is built, so a disabled dump costs no walk over the data.
    if (debugLevel() < 2 || !v.truthy()) return;
    logDebug("[dump]", dumpText(v, tag, depth, showClass, where));
}

std::string hexText(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The bytes are read as unsigned char, since a negative char would give a negative index into
    // digits. "A" gives "41 ".
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

void print_hex(std::string_view text) {
    logInfo("[dump]", hexText(text));
}
