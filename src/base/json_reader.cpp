#include "base/json_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "base/json_keys.h"

namespace {

// The members of each container gather on a stack and its table is made at its final size when
// it closes; long member names that repeat (the cells of table rows) share one string, and
// objects of the same names one block of keys. It reads only what it reads exactly as the
// document path of base/json.cpp does, and gives up on the rest, nesting deeper than
// kDirectMaxDepth among it.
constexpr size_t kDirectMaxDepth = 256;

// The members of the open containers, in mapped pages (valuemem::takePages) that the system
// grows in place: a large container's members are neither copied as the stack grows nor leave the
// smaller blocks it grew through in the heap, where malloc would keep them beside the text's
// values until the read ends. Values move as their bytes (a Value holds no pointer into itself).
class MemberStack {
public:
    MemberStack() = default;
    MemberStack(const MemberStack&) = delete;
    MemberStack& operator=(const MemberStack&) = delete;
    ~MemberStack() {
        resize(0);
        if (data_) valuemem::givePages(data_, bytes_);
    }

    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return bytes_ / sizeof(Value); }
    Value* data() noexcept { return data_; }
    Value& operator[](size_t i) noexcept { return data_[i]; }

    void push_back(Value&& v) {
        if (size_ == capacity()) reserve(std::max(kFirstValues, size_ * 2));
        ::new (static_cast<void*>(data_ + size_)) Value(std::move(v));
        ++size_;
    }
    // A member's name and value, with room made for both at once.
    void pushPair(Value&& key, Value&& v) {
        if (size_ + 2 > capacity()) reserve(std::max(kFirstValues, size_ * 2 + 2));
        ::new (static_cast<void*>(data_ + size_)) Value(std::move(key));
        ::new (static_cast<void*>(data_ + size_ + 1)) Value(std::move(v));
        size_ += 2;
    }
    // Ends the stack at n (n <= size()).
    void resize(size_t n) noexcept {
        std::destroy(data_ + n, data_ + size_);
        size_ = n;
    }
    // Ends the stack at n without destroying the members past it, which moved out as their bytes.
    void forget(size_t n) noexcept { size_ = n; }
    // The room for `values` members, at least the size: the pages past it go back to the system
    // (growPages to fewer bytes shrinks the mapping where it lies).
    void shrinkTo(size_t values) noexcept {
        size_t bytes = std::max(values, size_) * sizeof(Value);
        if (!data_ || bytes >= bytes_) return;
        if (void* m = valuemem::growPages(data_, bytes_, bytes)) {
            data_ = static_cast<Value*>(m);
            bytes_ = bytes;
        }
    }

private:
    static constexpr size_t kFirstValues = size_t{4} << 10;

    void reserve(size_t values) {
        size_t bytes = values * sizeof(Value);
        if (!data_) {
            data_ = static_cast<Value*>(valuemem::takePages(bytes));
        } else {
            void* m = valuemem::growPages(data_, bytes_, bytes);
            if (!m) throw std::bad_alloc();
            data_ = static_cast<Value*>(m);
        }
        bytes_ = bytes;
    }

    Value* data_ = nullptr;
    size_t size_ = 0;
    size_t bytes_ = 0;
};

// One stack per thread, reused so that small texts do not grow one each; the readers of every
// kind take turns with it.
MemberStack& sharedStack() {
    thread_local MemberStack stack;
    return stack;
}

// What a read does: build the values; only check that the text reads whole, building nothing;
// or build them and give the text's pages back to the system behind the reading position.
enum class Pass { Build, Check, BuildReleasing };

template <JsonNumbers kNumbers, bool kStrict, Pass kPass = Pass::Build>
class DirectReader {
    static constexpr bool kCheck = kPass == Pass::Check;

public:
    explicit DirectReader(std::string_view text)
        : p_(text.data()),
          end_(text.data() + text.size()),
          released_(text.data()),
          stack_(sharedStack()),
          shapes_(text.size() >= kShapesFrom && !kCheck ? std::make_unique<Ref<Table>[]>(kShapes)
                                                        : nullptr) {}
    ~DirectReader() {
        stack_.resize(0);
        // A very large text's members go back; the next text reuses a smaller stack.
        if (stack_.capacity() > kKeptStack) stack_.shrinkTo(kKeptStack);
    }
    DirectReader(const DirectReader&) = delete;
    DirectReader& operator=(const DirectReader&) = delete;

    // The last value of the root object's member of that name that is a number, found by a
    // check (nil when there is none).
    void watchRootMember(std::string_view name) { watched_ = name; }
    const Value& watchedValue() const { return watchedValue_; }

    // The value of the whole text; false when the reader gives up.
    bool read(Value& out, JsonRootKeys rootKeys) {
        skipSpace();
        if (p_ == end_) return false;
        const bool rows = kStrict && rootKeys == JsonRootKeys::Numbers && *p_ == '{';
        out = rows ? object(1, Keys::Numbers) : value(0);
        if (failed_) return false;
        if constexpr (kStrict) {
            if (out.isNil()) return false;
        }
        skipSpace();
        return p_ == end_;
    }

private:
    static constexpr size_t kKeptStack = size_t{1} << 16;
    static constexpr size_t kNames = 64;
    static constexpr size_t kShapes = 16;
    static constexpr size_t kShapesFrom = size_t{16} << 10;
    // A releasing read gives pages back once this much lies read behind it.
    static constexpr size_t kReleaseStep = size_t{1} << 20;

    // After a very large container the stack's room goes back, so that it does not stand beside
    // the values of the rest of the text.
    void trimStack() {
        if (stack_.capacity() <= kKeptStack || stack_.capacity() / 4 < stack_.size()) return;
        stack_.shrinkTo(stack_.size() * 2);
    }

    // The whole pages of the text before the reading position go back to the system: nothing
    // before it is read again, and no value points into the text.
    void releaseBehind() {
        if constexpr (kPass == Pass::BuildReleasing) {
            if (static_cast<size_t>(p_ - released_) < kReleaseStep) return;
            static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
            const uintptr_t from =
                (reinterpret_cast<uintptr_t>(released_) + page - 1) & ~(page - 1);
            const uintptr_t to = reinterpret_cast<uintptr_t>(p_) & ~(page - 1);
            if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
            released_ = p_;
        }
    }

    // How the member names of an object become keys: as the numbers give, or as design tables
    // key their rows.
    enum class Keys { AsRead, Numbers };

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        // Most calls stand before a character that is no space at all (a compact text): one
        // comparison sends them back.
        if (p_ == end_ || *p_ > ' ') return;
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Whether the next character that is no space is c, which the reader then stands at. A compact
    // text has it right there: one look.
    bool nextIs(char c) {
        if (p_ != end_ && *p_ == c) return true;
        skipSpace();
        return p_ != end_ && *p_ == c;
    }

    // Nil and failed_ when the reader gives up.
    Value fail() {
        failed_ = true;
        return Value();
    }

    // Null gives nil; the callers decide what a null means where it stands.
    Value value(size_t depth) {
        switch (*p_) {
            case '{':
                return object(depth + 1, Keys::AsRead);
            case '[':
                return array(depth + 1);
            case '"': {
                std::string_view text;
                if (!string(text)) return fail();
                if constexpr (kCheck) return Value(true);
                if constexpr (kNumbers == JsonNumbers::FromText)
                    return jsonkeys::numberOrText(text);
                return Value(text);
            }
            case 't':
                return literal("true") ? Value(true) : fail();
            case 'f':
                return literal("false") ? Value(false) : fail();
            case 'n':
                return literal("null") ? Value() : fail();
            default:
                return number();
        }
    }

    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    Value number() {
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        const char* digits = q;
        // The integer's value is taken as its digits are scanned; it stands only for an integer
        // of at most 18 digits.
        uint64_t n = 0;
        if (q < end_ && *q == '0') {
            ++q;
        } else {
            while (q < end_ && isDigit(*q)) {
                n = n * 10 + static_cast<uint64_t>(*q - '0');
                ++q;
            }
            if (q == digits) return fail();
        }
        bool integral = true;
        if (q < end_ && *q == '.') {
            integral = false;
            const char* fraction = ++q;
            while (q < end_ && isDigit(*q))
                ++q;
            if (q == fraction) return fail();
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            integral = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            const char* exponent = q;
            while (q < end_ && isDigit(*q))
                ++q;
            if (q == exponent) return fail();
        }
        if (integral) {
            const size_t count = static_cast<size_t>(q - digits);
            if (count > 18 || (negative && *digits == '0')) return fail();
            p_ = q;
            const auto integer = static_cast<int64_t>(n);
            return Value(negative ? -integer : integer);
        }
        if (q - p_ > 64) return fail();
        double d = 0;
        const auto [end, error] = std::from_chars(p_, q, d);
        if (error != std::errc() || end != q || !std::isfinite(d)) return fail();
        p_ = q;
        return Value(d);
    }

    // A string at its opening quote; the text stays valid until the next string is read. The
    // scan to a closing quote is inline (member names and short texts, read at every member);
    // escapes are read out of line.
    [[gnu::always_inline]] bool string(std::string_view& out) {
        const char* start = ++p_;
        const char* q = start;
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        while (end_ - q >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                             _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
            const int mask = _mm_movemask_epi8(hit);
            if (mask != 0) {
                q += std::countr_zero(static_cast<unsigned>(mask));
                break;
            }
            q += 16;
        }
#endif
        while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20)
            ++q;
        if (q == end_ || static_cast<unsigned char>(*q) < 0x20) return false;
        if (*q == '"') {
            out = {start, static_cast<size_t>(q - start)};
            p_ = q + 1;
            return true;
        }
        return escapedString(start, q, out);
    }

    // The rest of a string from its first backslash at q.
    [[gnu::noinline]] bool escapedString(const char* start, const char* q, std::string_view& out) {
        scratch_.assign(start, q);
        while (q < end_) {
            const char c = *q;
            if (c == '"') {
                out = scratch_;
                p_ = q + 1;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                scratch_.push_back(c);
                ++q;
                continue;
            }
            if (++q == end_) return false;
            switch (*q) {
                case '"':
                case '\\':
                case '/':
                    scratch_.push_back(*q);
                    break;
                case 'b':
                    scratch_.push_back('\b');
                    break;
                case 'f':
                    scratch_.push_back('\f');
                    break;
                case 'n':
                    scratch_.push_back('\n');
                    break;
                case 'r':
                    scratch_.push_back('\r');
                    break;
                case 't':
                    scratch_.push_back('\t');
                    break;
                case 'u': {
                    if (end_ - q < 5) return false;
                    uint32_t cp = 0;
                    for (int k = 1; k <= 4; ++k) {
                        const char h = q[k];
                        const uint32_t d = isDigit(h)               ? uint32_t(h - '0')
                                           : (h >= 'a' && h <= 'f') ? uint32_t(h - 'a' + 10)
                                           : (h >= 'A' && h <= 'F') ? uint32_t(h - 'A' + 10)
                                                                    : 16;
                        if (d == 16) return false;
                        cp = cp << 4 | d;
                    }
                    // Surrogates, paired or not, are left to the document path.
                    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
                    if (cp < 0x80) {
                        scratch_.push_back(static_cast<char>(cp));
                    } else if (cp < 0x800) {
                        scratch_.push_back(static_cast<char>(0xC0 | cp >> 6));
                        scratch_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                    } else {
                        scratch_.push_back(static_cast<char>(0xE0 | cp >> 12));
                        scratch_.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
                        scratch_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                    }
                    q += 4;
                    break;
                }
                default:
                    return false;
            }
            ++q;
        }
        return false;
    }

    // A member name as a text key: a long one that an earlier member had is shared.
    Value nameKey(std::string_view name) {
        if (name.size() <= 14) return Value(name);
        if (!names_) names_ = std::make_unique<Value[]>(kNames);
        const size_t slot = std::hash<std::string_view>()(name) % kNames;
        Value& cached = names_[slot];
        if (!cached.isString() || cached.asString() != name) cached = Value(name);
        return cached;
    }

    Value key(std::string_view name, Keys keys) {
        if (keys == Keys::Numbers) return jsonkeys::keyOf<JsonNumbers::FromText>(name);
        if constexpr (kNumbers == JsonNumbers::FromText)
            return jsonkeys::keyOf<JsonNumbers::FromText>(name);
        return nameKey(name);
    }

    Value array(size_t depth) {
        if (depth > kDirectMaxDepth) return fail();
        ++p_;
        const size_t base = stack_.size();
        bool sawNull = false;
        skipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            if constexpr (kCheck) return Value(true);
            return Value(Table::make());
        }
        for (;;) {
            releaseBehind();
            skipSpace();
            if (p_ == end_) return fail();
            Value v = value(depth);
            if (failed_) return Value();
            if constexpr (kStrict) {
                if (v.isNil()) return fail();
            }
            if constexpr (!kCheck) {
                sawNull = sawNull || v.isNil();
                stack_.push_back(std::move(v));
            }
            if (nextIs(',')) {
                ++p_;
            } else if (p_ == end_) {
                return fail();
            } else if (*p_ == ']') {
                ++p_;
                break;
            } else {
                return fail();
            }
        }
        if constexpr (kCheck) return Value(true);
        if (!sawNull) {
            // Every member appended: they move into the table whole.
            Ref<Table> t = Table::listOfMoved({stack_.data() + base, stack_.size() - base});
            stack_.forget(base);
            trimStack();
            return Value(std::move(t));
        }
        // As the document path fills it: appends, then, after the first null, keys by position.
        Ref<Table> t = Table::make(stack_.size() - base);
        bool gap = false;
        for (size_t k = base; k < stack_.size(); ++k) {
            Value& v = stack_[k];
            if (v.isNil()) {
                gap = true;
            } else if (gap) {
                t->set(static_cast<int64_t>(k - base + 1), std::move(v));
            } else {
                t->append(std::move(v));
            }
        }
        stack_.resize(base);
        trimStack();
        return Value(std::move(t));
    }

    Value object(size_t depth, Keys keys) {
        if (depth > kDirectMaxDepth) return fail();
        ++p_;
        const size_t base = stack_.size();
        skipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            if constexpr (kCheck) return Value(true);
            return Value(Table::make());
        }
        for (;;) {
            releaseBehind();
            if (!nextIs('"')) return fail();
            std::string_view name;
            if (!string(name)) return fail();
            bool watched = false;
            Value k;
            if constexpr (kCheck) {
                watched = depth == 1 && !watched_.empty() && name == watched_;
            } else {
                k = key(name, keys);
            }
            if (!nextIs(':')) return fail();
            ++p_;
            skipSpace();
            if (p_ == end_) return fail();
            Value v = value(depth);
            if (failed_) return Value();
            if constexpr (kCheck) {
                // A null drops the member: an earlier one stays.
                if (watched && !v.isNil()) watchedValue_ = v.isNumber() ? v : Value(false);
            } else if (!v.isNil()) {
                stack_.pushPair(std::move(k), std::move(v));
            } else if constexpr (kStrict) {
                return fail();
            }
            if (nextIs(',')) {
                ++p_;
            } else if (p_ == end_) {
                return fail();
            } else if (*p_ == '}') {
                ++p_;
                break;
            } else {
                return fail();
            }
        }
        if constexpr (kCheck) return Value(true);
        const size_t count = (stack_.size() - base) / 2;
        std::span<Value> pairs(stack_.data() + base, stack_.size() - base);
        // Members keyed 1, 2, ... fill the array part: sized when the keys run from 1 to the count.
        const bool list = count > 0 && pairs[0].isInt() && pairs[0].asInt() == 1;
        const bool sized = list && pairs[2 * (count - 1)] == Value(static_cast<int64_t>(count));
        if (sized) {
            // Members keyed 1, 2, ... in order: their values move into the array part whole, as
            // setting them in order would fill it.
            bool inOrder = true;
            for (size_t m = 0; m < count && inOrder; ++m)
                inOrder =
                    pairs[2 * m].isInt() && pairs[2 * m].asInt() == static_cast<int64_t>(m + 1);
            if (inOrder) {
                // Each slot before 2m + 1 holds a number key or a value already moved out.
                for (size_t m = 0; m < count; ++m)
                    pairs[m] = std::move(pairs[2 * m + 1]);
                Ref<Table> values = Table::listOfMoved(pairs.first(count));
                stack_.forget(base);
                trimStack();
                return Value(std::move(values));
            }
        }
        Ref<Table> t;
        if (count > 0 && !list) {
            t = Table::make();
            if (!shapes_) {
                if (t->fillNamed(pairs)) {
                    // Every pair moved into the table: nothing is left on the stack to destroy.
                    stack_.forget(base);
                    trimStack();
                    return Value(std::move(t));
                }
                t = nullptr;
            } else {
                // Objects of the same names (the records of a list) share one block of keys.
                Ref<Table>& shape = shapes_[(count + pairs[0].hash()) % kShapes];
                if (t->fillNamed(pairs, shape.get())) {
                    shape = t;
                } else {
                    t = nullptr;
                }
            }
        }
        if (!t && count > 0) {
            // A run of members keyed 1, 2, ... among a few others.
            t = Table::make();
            if (t->fillRunAndNamed(pairs)) {
                stack_.resize(base);
                trimStack();
                return Value(std::move(t));
            }
            t = nullptr;
        }
        if (!t) {
            t = sized ? Table::make(count, 0) : Table::make(0, count);
            for (size_t m = 0; m < count; ++m) {
                const size_t before = t->size();
                t->set(pairs[2 * m], std::move(pairs[2 * m + 1]));
                // A name the table holds: strict reading leaves the text to the document path.
                if (kStrict && t->size() == before) return fail();
            }
        }
        stack_.resize(base);
        trimStack();
        return Value(std::move(t));
    }

    const char* p_;
    const char* end_;
    const char* released_;  // where the text's pages were last given back
    MemberStack& stack_;
    std::string_view watched_;
    Value watchedValue_;
    std::string scratch_;
    // Long member names read, made at the first (most replies have none).
    std::unique_ptr<Value[]> names_;
    // The last object read of each of a few shapes (count and first name), whose keys the next of
    // the same names shares; in a text large enough for its records to weigh (a small reply's go
    // soon, and looking its shapes up costs more than their keys).
    std::unique_ptr<Ref<Table>[]> shapes_;
    bool failed_ = false;
};

}  // namespace

bool jsonReadDirect(std::string_view text, JsonNumbers numbers, JsonStrict strict,
                    JsonRootKeys rootKeys, Value& out) {
    bool read = false;
    if (strict == JsonStrict::Yes) {
        // Strict reading is for data files, which keep their numbers as written.
        if (numbers == JsonNumbers::AsWritten)
            read = DirectReader<JsonNumbers::AsWritten, true>(text).read(out, rootKeys);
    } else if (numbers == JsonNumbers::FromText) {
        read = DirectReader<JsonNumbers::FromText, false>(text).read(out, rootKeys);
    } else {
        read = DirectReader<JsonNumbers::AsWritten, false>(text).read(out, rootKeys);
    }
    if (!read) out = Value();
    return read;
}

bool jsonReadsWhole(std::string_view text, JsonNumbers numbers, std::string_view rootMember,
                    Value& memberValue) {
    memberValue = Value();
    Value ignored;
    if (numbers == JsonNumbers::FromText) {
        DirectReader<JsonNumbers::FromText, false, Pass::Check> reader(text);
        reader.watchRootMember(rootMember);
        if (!reader.read(ignored, JsonRootKeys::Names)) return false;
        memberValue = reader.watchedValue();
        return true;
    }
    DirectReader<JsonNumbers::AsWritten, false, Pass::Check> reader(text);
    reader.watchRootMember(rootMember);
    if (!reader.read(ignored, JsonRootKeys::Names)) return false;
    memberValue = reader.watchedValue();
    return true;
}

bool jsonReadDirectReleasing(std::string& text, JsonNumbers numbers, Value& out) {
    bool read = false;
    if (numbers == JsonNumbers::FromText) {
        read = DirectReader<JsonNumbers::FromText, false, Pass::BuildReleasing>(text).read(
            out, JsonRootKeys::Names);
    } else {
        read = DirectReader<JsonNumbers::AsWritten, false, Pass::BuildReleasing>(text).read(
            out, JsonRootKeys::Names);
    }
    std::string().swap(text);
    if (!read) out = Value();
    return read;
}
