#include "base/json.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/json_keys.h"
#include "base/json_reader.h"
#include "base/number.h"
#include "base/value_arena.h"

namespace {

// ---- reading ----

using jsonkeys::keyOf;
using jsonkeys::numberOrText;

// Strict reading's state: the fault, once found, with its path collected innermost first while
// the conversion unwinds.
struct Strictness {
    bool failed = false;
    JsonFault fault;

    Value fail(JsonFault::Kind kind, Value at) {
        failed = true;
        fault.kind = kind;
        fault.path.push_back(std::move(at));
        return Value();
    }
};

// Builds Values from a simdjson document, strictly when strict is set. Tables are made at their
// final size from the document's counts; scalars are read in their container's loop, without a
// call each.
template <JsonNumbers kNumbers, bool kStrict>
struct Converter {
    Strictness* strict = nullptr;
    JsonRootKeys rootKeys = JsonRootKeys::Names;

    Value root(simdjson::dom::element e) {
        if constexpr (kStrict) {
            if (rootKeys == JsonRootKeys::Numbers &&
                e.type() == simdjson::dom::element_type::OBJECT)
                return rows(e.get_object().value_unsafe());
        }
        return convert(e);
    }

    Value convert(simdjson::dom::element e) {
        using simdjson::dom::element_type;
        switch (e.type()) {
            case element_type::ARRAY:
                return array(e.get_array().value_unsafe());
            case element_type::OBJECT:
                return object(e.get_object().value_unsafe());
            case element_type::NULL_VALUE:
                if constexpr (kStrict) {
                    strict->failed = true;
                    strict->fault.kind = JsonFault::Kind::Null;
                }
                return Value();
            default:
                return scalar(e);
        }
    }

    Value element(simdjson::dom::element e) {
        using simdjson::dom::element_type;
        const element_type type = e.type();
        if (type == element_type::ARRAY || type == element_type::OBJECT) return convert(e);
        return scalar(e);
    }

    static Value scalar(simdjson::dom::element e) {
        using simdjson::dom::element_type;
        switch (e.type()) {
            case element_type::INT64:
                return Value(e.get_int64().value_unsafe());
            case element_type::UINT64:
                return Value(static_cast<double>(e.get_uint64().value_unsafe()));
            case element_type::DOUBLE:
                return Value(e.get_double().value_unsafe());
            case element_type::STRING: {
                std::string_view text = e.get_string().value_unsafe();
                if constexpr (kNumbers == JsonNumbers::FromText) return numberOrText(text);
                return Value(text);
            }
            case element_type::BOOL:
                return Value(e.get_bool().value_unsafe());
            default:
                return Value();
        }
    }

    Value array(simdjson::dom::array arr) {
        using simdjson::dom::element_type;
        Ref<Table> t = Table::make(arr.size());
        int64_t i = 0;
        bool gap = false;
        for (simdjson::dom::element child : arr) {
            ++i;
            if (child.type() == element_type::NULL_VALUE) {
                if constexpr (kStrict) return strict->fail(JsonFault::Kind::Null, Value(i));
                gap = true;
                continue;
            }
            Value v = element(child);
            if constexpr (kStrict) {
                if (strict->failed) {
                    strict->fault.path.push_back(Value(i));
                    return Value();
                }
            }
            if (gap) {
                t->set(i, std::move(v));
            } else {
                t->append(std::move(v));
            }
        }
        return Value(std::move(t));
    }

    Value object(simdjson::dom::object obj) {
        using simdjson::dom::element_type;
        Ref<Table> t = makeTable(obj);
        for (simdjson::dom::key_value_pair field : obj) {
            if (field.value.type() == element_type::NULL_VALUE) {
                if constexpr (kStrict)
                    return strict->fail(JsonFault::Kind::Null, keyOf<kNumbers>(field.key));
                continue;
            }
            Value key = keyOf<kNumbers>(field.key);
            Value v = element(field.value);
            if constexpr (kStrict) {
                if (strict->failed) {
                    strict->fault.path.push_back(std::move(key));
                    return Value();
                }
                // Setting a name the table holds replaces its value and leaves the size.
                const size_t before = t->size();
                t->set(key, std::move(v));
                if (t->size() == before)
                    return strict->fail(JsonFault::Kind::RepeatedName, std::move(key));
            } else {
                t->set(key, std::move(v));
            }
        }
        return Value(std::move(t));
    }

    // A root object keyed by numbers where its names read as numbers (JsonRootKeys::Numbers).
    // Paths name members as written; two names of one number are reported at the end, when
    // nothing else was found, as when the rows were re-keyed after reading.
    Value rows(simdjson::dom::object obj) {
        using simdjson::dom::element_type;
        Ref<Table> t = Converter<JsonNumbers::FromText, kStrict>::makeTable(obj);
        Value repeatedNumber;
        size_t position = 0;
        for (simdjson::dom::key_value_pair field : obj) {
            Value name(field.key);
            if (field.value.type() == element_type::NULL_VALUE)
                return strict->fail(JsonFault::Kind::Null, std::move(name));
            Value v = element(field.value);
            if (strict->failed) {
                strict->fault.path.push_back(std::move(name));
                return Value();
            }
            Value key = keyOf<JsonNumbers::FromText>(field.key);
            const size_t before = t->size();
            t->set(key, std::move(v));
            if (t->size() == before) {
                if (namedBefore(obj, field.key, position))
                    return strict->fail(JsonFault::Kind::RepeatedName, std::move(name));
                if (repeatedNumber.isNil()) repeatedNumber = std::move(key);
            }
            ++position;
        }
        if (!repeatedNumber.isNil())
            return strict->fail(JsonFault::Kind::RepeatedNumber, std::move(repeatedNumber));
        return Value(std::move(t));
    }

    // Whether one of the first `count` members of obj has that name.
    static bool namedBefore(simdjson::dom::object obj, std::string_view name, size_t count) {
        for (simdjson::dom::key_value_pair field : obj) {
            if (count-- == 0) return false;
            if (field.key == name) return true;
        }
        return false;
    }

    static Ref<Table> makeTable(simdjson::dom::object obj) {
        if constexpr (kNumbers == JsonNumbers::FromText) {
            // Members keyed 1, 2, ... fill the array part: size that part when the first key is 1.
            auto first = obj.begin();
            const bool list = first != obj.end() && (*first).key == "1";
            if (list) return Table::make(obj.size(), 0);
        }
        return Table::make(0, obj.size());
    }
};

// Finds where invalid JSON goes wrong, for the error position. Iterative, so any nesting is safe.
class ErrorLocator {
public:
    explicit ErrorLocator(std::string_view s) : s_(s) {}

    // The offset of the first error, or s_.size() when the locator finds none.
    size_t locate() {
        std::vector<char> stack;  // '[' or '{'
        skipSpace();
        enum class Want { Value, CommaOrEnd, Key, Colon } want = Want::Value;
        for (;;) {
            skipSpace();
            if (want == Want::Value) {
                if (pos_ >= s_.size()) return pos_;
                char c = s_[pos_];
                if (c == '[' || c == '{') {
                    if (stack.size() >= kJsonMaxDepth) return pos_;
                    stack.push_back(c);
                    ++pos_;
                    skipSpace();
                    if (pos_ < s_.size() && s_[pos_] == (c == '[' ? ']' : '}')) {
                        ++pos_;
                        stack.pop_back();
                        want = Want::CommaOrEnd;
                    } else {
                        want = c == '[' ? Want::Value : Want::Key;
                    }
                    continue;
                }
                if (!scalar()) return pos_;
                want = Want::CommaOrEnd;
            } else if (want == Want::Key) {
                if (pos_ >= s_.size() || s_[pos_] != '"' || !string()) return pos_;
                want = Want::Colon;
            } else if (want == Want::Colon) {
                if (pos_ >= s_.size() || s_[pos_] != ':') return pos_;
                ++pos_;
                want = Want::Value;
            } else {
                if (stack.empty()) return pos_ == s_.size() ? s_.size() : pos_;
                if (pos_ >= s_.size()) return pos_;
                char c = s_[pos_];
                char top = stack.back();
                if (c == ',') {
                    ++pos_;
                    want = top == '[' ? Want::Value : Want::Key;
                } else if ((top == '[' && c == ']') || (top == '{' && c == '}')) {
                    ++pos_;
                    stack.pop_back();
                } else {
                    return pos_;
                }
            }
        }
    }

private:
    void skipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    bool scalar() {
        char c = s_[pos_];
        if (c == '"') return string();
        if (c == 't') return literal("true");
        if (c == 'f') return literal("false");
        if (c == 'n') return literal("null");
        return number();
    }
    bool digits() {
        size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }
    bool number() {
        if (s_[pos_] == '-') ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return false;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return false;
        }
        return true;
    }
    bool string() {
        ++pos_;  // opening quote
        while (pos_ < s_.size()) {
            auto c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                ++pos_;
                if (pos_ >= s_.size()) return false;
                char e = s_[pos_];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k) {
                        ++pos_;
                        if (pos_ >= s_.size() ||
                            !std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
                ++pos_;
                continue;
            }
            if (c < 0x80) {
                ++pos_;
                continue;
            }
            if (!utf8()) return false;
        }
        return false;
    }
    bool utf8() {
        auto b0 = static_cast<unsigned char>(s_[pos_]);
        int len = 0;
        uint32_t cp = 0;
        if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            return false;
        }
        if (pos_ + static_cast<size_t>(len) > s_.size()) return false;
        for (int k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s_[pos_ + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        pos_ += static_cast<size_t>(len);
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Texts below this size are read with one shared parser and padded copy, reused so their
// buffers are allocated once; a larger text gets its own, released as soon as it is read, so a
// large reply leaves no parser memory behind.
constexpr size_t kSharedParserMax = size_t{1} << 20;
// After a text from this size on, free heap memory goes back to the system.
constexpr size_t kReturnAfterText = size_t{16} << 20;
// Texts from this size on are decoded into an arena of their own (base/value_arena.h): their
// tables and strings cost no allocation each and are returned together. Smaller replies, whose
// parts the data model keeps here and there, are not, so that no part keeps a whole arena.
constexpr size_t kArenaMin = size_t{16} << 10;
// The arena's first chunk, per byte of text: a decoded value takes about ten bytes per byte of
// dense data; mapped pages that stay unused cost nothing.
constexpr size_t kArenaBytesPerByte = 8;

simdjson::dom::parser& sharedParser() {
    // One parser per thread, reused so its buffers are allocated once.
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The padded copy simdjson reads from, reused so replies do not map fresh pages each time.
std::string_view paddedCopy(std::string_view text) {
    thread_local std::vector<char> buffer;
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < need) buffer.resize(need);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return {buffer.data(), text.size()};
}

Error parseError(std::string_view text, simdjson::error_code error) {
    size_t pos = ErrorLocator(text).locate();
    return Error::at(pos, std::string("invalid JSON at byte ") + std::to_string(pos) + ": " +
                              simdjson::error_message(error));
}

// A parsed text: read by the shared parser or, when large, by a parser of its own that goes
// with this object.
class Parsed {
public:
    Parsed() = default;
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    ~Parsed() {
        own_.reset();
        // A very large text's parser held about as much again as the text, and malloc keeps it;
        // a smaller one's memory serves the next text (design tables load many in a row).
        if (bytes_ >= kReturnAfterText) valuemem::returnFreeMemory();
    }
    [[nodiscard]] Result<void> parse(std::string_view text) {
        simdjson::error_code error;
        bytes_ = text.size();
        if (text.size() < kSharedParserMax) {
            std::string_view padded = paddedCopy(text);
            error = sharedParser().parse(padded.data(), padded.size(), false).get(root_);
        } else {
            own_ = std::make_unique<simdjson::dom::parser>();
            // The document keeps its own copy of the strings: the padded text goes before the
            // values are built.
            simdjson::padded_string padded(text);
            error = own_->parse(padded).get(root_);
        }
        if (error) return parseError(text, error);
        return {};
    }
    simdjson::dom::element root() const { return root_; }

private:
    std::unique_ptr<simdjson::dom::parser> own_;
    simdjson::dom::element root_;
    size_t bytes_ = 0;
};

// Converts a parsed text, into an arena of its own when the text is large, unless the caller
// has opened one for a set of texts that live and go together.
template <JsonNumbers kNumbers, bool kStrict>
Value convertText(const Parsed& parsed, std::string_view text, Strictness* strict,
                  JsonRootKeys rootKeys = JsonRootKeys::Names) {
    std::optional<ValueArena> arena;
    if (text.size() >= kArenaMin && !valuemem::arenaOpen())
        arena.emplace(text.size() * kArenaBytesPerByte);
    return Converter<kNumbers, kStrict>{strict, rootKeys}.root(parsed.root());
}

// The kernel whose UTF-8 check the direct read uses, chosen once: "haswell" where the processor
// has it. On processors with AVX-512 simdjson picks "icelake", whose bare parse is the fastest
// there, but the direct read after its check was measured a third slower than after haswell's.
const simdjson::implementation& decodeKernel() {
    static const simdjson::implementation* kernel = [] {
        const simdjson::implementation* haswell =
            simdjson::get_available_implementations()["haswell"];
        if (haswell && haswell->supported_by_runtime_system()) return haswell;
        return static_cast<const simdjson::implementation*>(simdjson::get_active_implementation());
    }();
    return *kernel;
}

// Reads the text with jsonReadDirect, into an arena as convertText does; false when it gives up.
bool readDirect(std::string_view text, JsonNumbers numbers, JsonStrict strict,
                JsonRootKeys rootKeys, Value& out) {
    if (!decodeKernel().validate_utf8(text.data(), text.size())) return false;
    bool read = false;
    {
        std::optional<ValueArena> arena;
        if (text.size() >= kArenaMin && !valuemem::arenaOpen())
            arena.emplace(text.size() * kArenaBytesPerByte);
        read = jsonReadDirect(text, numbers, strict, rootKeys, out);
    }
    // The reader's stack for a very large text came from malloc, which keeps it.
    if (text.size() >= kReturnAfterText) valuemem::returnFreeMemory();
    return read;
}

// Texts from this size on are given back page by page as they are read (jsonDecodeReleasing):
// below it, the check that the one-pass reader reads the text whole costs more than the pages.
constexpr size_t kReleaseWhileReading = size_t{16} << 20;

// ---- writing ----

void writeString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

void writeNumber(std::string& out, const Value& v) {
    if (v.isInt()) {
        char buf[24];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.asInt());
        (void)ec;
        out.append(buf, p);
        return;
    }
    double d = v.asNumber();
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    out += numberToText(d);
}

bool writableKey(const Value& k) {
    return k.isString() || k.isNumber();
}

class Writer {
public:
    Writer(std::string& out, JsonStyle style) : out_(out), pretty_(style == JsonStyle::Pretty) {}

    void write(const Value& v, size_t depth) {
        switch (v.kind()) {
            case ValueKind::Nil:
                out_ += "null";
                return;
            case ValueKind::Boolean:
                out_ += v.asBool() ? "true" : "false";
                return;
            case ValueKind::Integer:
            case ValueKind::Real:
                writeNumber(out_, v);
                return;
            case ValueKind::String:
                writeString(out_, v.asString());
                return;
            case ValueKind::Table:
                writeTable(v.asTable(), depth);
                return;
            default:
                out_ += "null";
                return;
        }
    }

private:
    void newline(size_t depth) {
        if (!pretty_) return;
        out_.push_back('\n');
        out_.append(depth * 2, ' ');
    }

    void writeTable(const Table& t, size_t depth) {
        if (depth >= kJsonMaxDepth)
            throw ValueKindError("json encode: nesting too deep (a cycle?)");
        if (t.isSequence()) {
            out_.push_back('[');
            bool first = true;
            t.forEachIndex([&](int64_t, const Value& v) {
                if (!first) out_.push_back(',');
                first = false;
                newline(depth + 1);
                write(v, depth + 1);
            });
            newline(depth);
            out_.push_back(']');
            return;
        }
        out_.push_back('{');
        bool first = true;
        t.forEach([&](const Value& k, const Value& v) {
            if (!writableKey(k)) return;
            if (!first) out_.push_back(',');
            first = false;
            newline(depth + 1);
            if (k.isString()) {
                writeString(out_, k.asString());
            } else {
                out_.push_back('"');
                writeNumber(out_, k);
                out_.push_back('"');
            }
            out_.push_back(':');
            if (pretty_) out_.push_back(' ');
            write(v, depth + 1);
        });
        if (!first) newline(depth);
        out_.push_back('}');
    }

    std::string& out_;
    bool pretty_;
};

}  // namespace

namespace {

std::string pathText(const std::vector<Value>& path) {
    std::string out;
    for (const Value& key : path)
        out += "[" + (key.isString() ? "\"" + std::string(key.asString()) + "\"" : key.describe()) +
               "]";
    return out;
}

}  // namespace

Result<Value> jsonDecode(std::string_view text, JsonNumbers numbers) {
    // Read without a document first: faster, and a large text's document would take about as
    // much memory again as its values.
    Value direct;
    if (readDirect(text, numbers, JsonStrict::No, JsonRootKeys::Names, direct)) return direct;
    return jsonDecodeThroughDocument(text, numbers);
}

Result<Value> jsonDecodeReleasing(std::string& text, JsonNumbers numbers, std::string_view member,
                                  const Value& memberIs) {
    if (text.size() < kReleaseWhileReading ||
        !decodeKernel().validate_utf8(text.data(), text.size()))
        return jsonDecode(text, numbers);
    // The text must read whole before its first page goes: nothing can read it again.
    Value found;
    if (!jsonReadsWhole(text, numbers, member, found) || (!member.empty() && !(found == memberIs)))
        return jsonDecode(text, numbers);
    Value out;
    bool read = false;
    {
        std::optional<ValueArena> arena;
        if (!valuemem::arenaOpen()) arena.emplace(text.size() * kArenaBytesPerByte);
        read = jsonReadDirectReleasing(text, numbers, out);
    }
    valuemem::returnFreeMemory();
    // The check read it whole: a second read of the same bytes gives up only on a fault here.
    if (!read) return Error{"invalid JSON: a text that read whole did not read again"};
    return out;
}

Result<Value> jsonDecodeThroughDocument(std::string_view text, JsonNumbers numbers) {
    Parsed parsed;
    if (auto r = parsed.parse(text); !r) return r.error();
    if (numbers == JsonNumbers::FromText)
        return convertText<JsonNumbers::FromText, false>(parsed, text, nullptr);
    return convertText<JsonNumbers::AsWritten, false>(parsed, text, nullptr);
}

bool jsonTextIsObject(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

std::string jsonDecodeKernel() {
    return decodeKernel().name();
}

Result<Value> jsonDecode(std::string_view text) {
    return jsonDecode(text, JsonNumbers::AsWritten);
}

Result<Value> jsonDecodeStrict(std::string_view text, JsonFault* fault, JsonRootKeys rootKeys) {
    if (fault) *fault = JsonFault{};
    Value direct;
    if (readDirect(text, JsonNumbers::AsWritten, JsonStrict::Yes, rootKeys, direct)) return direct;
    Parsed parsed;
    if (auto r = parsed.parse(text); !r) return r.error();
    Strictness strict;
    Value v = convertText<JsonNumbers::AsWritten, true>(parsed, text, &strict, rootKeys);
    if (!strict.failed) return v;
    std::reverse(strict.fault.path.begin(), strict.fault.path.end());
    const JsonFault::Kind kind = strict.fault.kind;
    std::string what = kind == JsonFault::Kind::Null           ? "null"
                       : kind == JsonFault::Kind::RepeatedName ? "a repeated member name"
                                                               : "two member names of one number";
    std::string message =
        what + (strict.fault.path.empty() ? "" : " at " + pathText(strict.fault.path));
    if (fault) *fault = std::move(strict.fault);
    return Error{std::move(message)};
}

void jsonEncodeTo(std::string& out, const Value& v, JsonStyle style) {
    Writer(out, style).write(v, 0);
}

std::string jsonNumberText(const Value& number) {
    std::string out;
    writeNumber(out, number);
    return out;
}

std::string jsonEncode(const Value& v, JsonStyle style) {
    std::string out;
    jsonEncodeTo(out, v, style);
    return out;
}
