#pragma once
// Value: the dynamic value of server data, design-table rows, request records, message
// arguments and formula environments.
//
// Model: a Value is nil, a boolean, an integer (int64), a real (double), a string (bytes), a
// table, an object handle or a callable. It is 16 bytes; nil, booleans, numbers and strings of
// up to 14 bytes allocate nothing. Longer strings are shared immutable buffers. A table is a
// shared reference: copying a Value copies the reference, deepCopy() copies the contents.
//
// A table has an array part holding keys 1..n and a hash part for every other key. Keys are
// integers, reals or strings (booleans and handles are accepted and compared by identity);
// 1 and 1.0 are one key, "1" is another; setting nil removes a key. Walks are deterministic:
// the array part in order, then the other keys in insertion order. length() is the sequence
// length and stops at the first gap.
//
// Accessors come in two kinds: strict (asInt(), asString() ...) throw ValueKindError on a wrong
// kind; lenient (toInt(def), getInt(key, def) ...) give the default. There are no implicit
// conversions between kinds.

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ref.h"
#include "base/value_arena.h"
#include "base/value_slots.h"

class Table;
class Value;

enum class ValueKind : uint8_t { Nil, Boolean, Integer, Real, String, Table, Object, Function };

const char* kindName(ValueKind kind);

// Thrown by the strict accessors: a programming error, caught by the guard at a callback boundary.
class ValueKindError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using Args = std::span<const Value>;

// A callable held by a Value.
class Callable : public RefCounted {
public:
    virtual Value call(Args args) = 0;
};

namespace detail {
struct StringRep {
    int refCount;
    uint32_t size;
    char data[1];
};
}  // namespace detail

class Value {
public:
    Value() noexcept { setWords(0, kindWord(ValueKind::Nil)); }

    template <class T>
    requires std::same_as<T, bool> Value(T b)
    noexcept { setWords(b ? 1 : 0, kindWord(ValueKind::Boolean)); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
    noexcept {
        setWords(static_cast<uint64_t>(static_cast<int64_t>(i)), kindWord(ValueKind::Integer));
    }
    Value(double d) noexcept { setWords(std::bit_cast<uint64_t>(d), kindWord(ValueKind::Real)); }
    Value(float d) noexcept : Value(static_cast<double>(d)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(std::string_view s) {
        const size_t n = s.size();
        if (n > kShortStringMax) {
            setLongString(s);
            return;
        }
        // In the value, zero padded, by fixed-size loads (overlapping where the length is odd)
        // instead of a call per string.
        const char* p = s.data();
        auto word = [p](size_t at, size_t bytes) {
            uint64_t w = 0;
            std::memcpy(&w, p + at, bytes);
            return w;
        };
        uint64_t lo = 0, hi = 0;
        if (n >= 8) {
            lo = word(0, 8);
            if (n > 8) hi = word(n - 8, 8) >> (8 * (16 - n));
        } else if (n >= 4) {
            lo = word(0, 4) | word(n - 4, 4) << (8 * (n - 4));
        } else if (n > 0) {
            lo = word(0, 1) | word(n / 2, 1) << (8 * (n / 2)) | word(n - 1, 1) << (8 * (n - 1));
        }
        setWords(lo, hi | static_cast<uint64_t>(n) << 48 | kindWord(ValueKind::String));
    }
    Value(Ref<Table> t) noexcept;
    Value(Ref<Callable> f) noexcept;

    // An opaque object handle (a node, a view, a model ...).
    static Value object(Ref<RefCounted> o) noexcept;
    // A callable from any C++ function object taking Args and returning Value.
    template <class F>
    static Value function(F&& f);

    Value(const Value& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        if (kind() >= ValueKind::String) retainHeap();
    }
    Value(Value&& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        other.setKind(ValueKind::Nil);
    }
    Value& operator=(const Value& other) noexcept;
    Value& operator=(Value&& other) noexcept {
        // Over a value without a heap part, the bytes go as they are.
        if (kind() < ValueKind::String && this != &other) {
            std::memcpy(raw_, other.raw_, sizeof raw_);
            other.setKind(ValueKind::Nil);
            return *this;
        }
        return assignOverHeap(std::move(other));
    }
    ~Value() {
        if (kind() >= ValueKind::String) releaseHeap();
    }

    ValueKind kind() const noexcept { return static_cast<ValueKind>(raw_[15]); }
    const char* kindName() const { return ::kindName(kind()); }

    bool isNil() const noexcept { return kind() == ValueKind::Nil; }
    bool isBool() const noexcept { return kind() == ValueKind::Boolean; }
    bool isInt() const noexcept { return kind() == ValueKind::Integer; }
    bool isReal() const noexcept { return kind() == ValueKind::Real; }
    bool isNumber() const noexcept { return isInt() || isReal(); }
    bool isString() const noexcept { return kind() == ValueKind::String; }
    bool isTable() const noexcept { return kind() == ValueKind::Table; }
    bool isObject() const noexcept { return kind() == ValueKind::Object; }
    bool isFunction() const noexcept { return kind() == ValueKind::Function; }
    // An integer, or a real without fraction that fits int64.
    bool isIntegral() const noexcept;

    // Only nil and false count as false.
    bool truthy() const noexcept { return !(isNil() || (isBool() && load<uint64_t>() == 0)); }
    explicit operator bool() const = delete;

    // Strict accessors.
    bool asBool() const;
    int64_t asInt() const;  // integers and integral reals
    double asNumber() const;
    std::string_view asString() const;
    Table& asTable() const;
    Ref<Table> tableRef() const;
    Ref<RefCounted> asObject() const;
    template <class T>
    Ref<T> asObjectOf() const {
        return refCast<T>(asObject());
    }

    // Lenient accessors: the default when the kind does not fit.
    bool toBool(bool def = false) const noexcept { return isBool() ? asBool() : def; }
    int64_t toInt(int64_t def = 0) const noexcept;
    double toNumber(double def = 0) const noexcept;
    std::string toString(std::string_view def = {}) const;  // strings only
    Table* tablePtr() const noexcept;                       // null unless a table
    // The object a handle holds, without taking a reference; null unless an object.
    RefCounted* objectPtr() const noexcept {
        return isObject() ? static_cast<RefCounted*>(heapPtr()) : nullptr;
    }

    // Table reading through the value: nil when this is not a table or the key is absent.
    inline Value get(const Value& key) const;
    Value operator[](const Value& key) const { return get(key); }
    int64_t getInt(const Value& key, int64_t def = 0) const;
    double getNumber(const Value& key, double def = 0) const;
    std::string getString(const Value& key, std::string_view def = {}) const;
    bool getBool(const Value& key, bool def = false) const;
    // get() following a path of keys; nil at the first missing step.
    Value getPath(std::initializer_list<Value> path) const;

    // Table writing through the value; throws ValueKindError when this is not a table.
    void set(const Value& key, Value v) const;

    // Calls a callable; throws ValueKindError on another kind.
    Value call(Args args) const;
    template <class... A>
    Value operator()(A&&... a) const {
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        return call(Args(args, sizeof...(A)));
    }

    // Identity equality (numbers by value, strings by content, tables and handles by identity).
    friend bool operator==(const Value& a, const Value& b) noexcept;
    // Equality in depth: tables with the same entries, compared again in depth.
    friend bool deepEquals(const Value& a, const Value& b);

    // A hash consistent with operator== (1 and 1.0 hash alike).
    size_t hash() const noexcept;

    // The key form: integral reals become integers; NaN and nil are not valid keys.
    Value normalizedKey() const;

    // A developer text of any value: numbers in the 14-digit form, tables as "table: 0x...".
    std::string describe() const;

    // Copy in depth (tables copied, everything else shared).
    Value deepCopy() const;

    // Raw identity of heap values, for maps keyed by object.
    const void* identity() const noexcept;

private:
    friend class Table;
    Value& assignOverHeap(Value&& other) noexcept;
    void setKind(ValueKind k) noexcept { raw_[15] = static_cast<unsigned char>(k); }
    // Writes all 16 bytes in one store: a value is often copied whole right after it is made (a
    // reader's result into its table), and a processor hands a store on to a later load only
    // when the load lies within it.
    static constexpr uint64_t kindWord(ValueKind k) noexcept {
        return static_cast<uint64_t>(k) << 56;
    }
    void setWords(uint64_t lo, uint64_t hi) noexcept {
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(raw_),
                         _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)));
#else
        std::memcpy(raw_, &lo, 8);
        std::memcpy(raw_ + 8, &hi, 8);
#endif
    }
    template <class T>
    T load() const noexcept {
        T v;
        std::memcpy(&v, raw_, sizeof v);
        return v;
    }
    template <class T>
    void store(T v) noexcept {
        std::memcpy(raw_, &v, sizeof v);
    }
    static constexpr size_t kShortStringMax = 14;
    void setLongString(std::string_view s);
    bool isShortString() const noexcept {
        return raw_[14] != 0xFF;
    }
    size_t shortStringHash() const noexcept;
    void retainHeap() const noexcept;
    void releaseHeap() noexcept;
    void* heapPtr() const noexcept {
        return load<void*>();
    }

    // Bytes 0..13 hold a short string or a payload, byte 14 the short-string length (0xFF for a
    // heap string), byte 15 the kind.
    alignas(8) unsigned char raw_[16];
};

static_assert(std::endian::native == std::endian::little, "the kind is the last byte of a Value");

struct ValueHash {
    size_t operator()(const Value& v) const noexcept { return v.hash(); }
};

// How a table that takes the keys of another (fillFrom, shallowCopy) holds them: shared, unless
// they lie in an arena other than the one open (base/value_arena.h), which sharing would keep for
// the table's life; or shared always, for a table that lives no longer than a merge.
enum class ShareKeys { SameMemory, Always };

// A table is counted by its own references and is no RefCounted: without a virtual table and a
// weak link it is 24 bytes smaller, and a large reply holds a table every few bytes. Ref<Table>
// holds it as any counted object. The keys of its hash part, with their index, sit in a block
// apart from the values, which tables of the same keys share: records of one shape, the copies of
// a table, a set of the keys of a table. The block is copied before its first change of a key.
// A small table (no index) that made its block keeps its values in it too, so a record of a few
// fields costs one block besides the table; tables that take the block later keep theirs apart.
class Table final {
public:
    // Tables and their slots live in Value memory (base/value_arena.h).
    static void* operator new(size_t bytes) { return valuemem::allocate(bytes); }
    static void operator delete(void* p) noexcept { valuemem::release(p); }

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) delete this;
    }
    int refCount() const noexcept { return refCount_; }

    static Ref<Table> make(size_t arrayHint = 0, size_t hashHint = 0);
    // Provided, so that making a table writes its members once instead of zeroing it first.
    Table() noexcept {}
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();
    // A list 1..n of the given values.
    static Ref<Table> list(std::initializer_list<Value> values);
    // A table of key-value pairs.
    static Ref<Table> of(std::initializer_list<std::pair<Value, Value>> pairs);
    // A list 1..n of values of which none is nil, moved in as their bytes (a Value holds no
    // pointer into itself): the caller forgets the originals without destroying them.
    static Ref<Table> listOfMoved(std::span<Value> values);

    Value get(const Value& key) const {
        const Value* v = find(key);
        return v ? *v : Value();
    }
    Value get(int64_t index) const;
    Value get(std::string_view key) const;
    Value get(const char* key) const { return get(std::string_view(key)); }
    Value get(const std::string& key) const { return get(std::string_view(key)); }
    // A pointer to the stored value, or null; valid until the table is next changed.
    const Value* find(const Value& key) const {
        // The common keys without a call: an index into the array part, a text.
        if (key.isInt()) {
            const int64_t i = key.load<int64_t>();
            if (i >= 1 && static_cast<uint64_t>(i) <= arr_.size()) {
                const Value& v = arr_[static_cast<size_t>(i - 1)];
                return v.isNil() ? nullptr : &v;
            }
        } else if (!key.isString()) {
            return findOther(key);
        }
        return live_ == 0 ? nullptr : findHash(key);
    }
    bool has(const Value& key) const { return find(key) != nullptr; }
    // The stored value, to be replaced in place by a value that is not nil (set() removes a key);
    // null when the key is absent. Valid until the table is next changed.
    Value* slot(const Value& key) { return const_cast<Value*>(find(key)); }

    // Setting nil removes the key. A nil or NaN key throws ValueKindError.
    void set(const Value& key, Value v);
    void set(int64_t index, Value v) { set(Value(index), std::move(v)); }
    void set(std::string_view key, Value v) { set(Value(key), std::move(v)); }
    void set(const char* key, Value v) { set(Value(std::string_view(key)), std::move(v)); }
    void set(const std::string& key, Value v) { set(Value(std::string_view(key)), std::move(v)); }
    // t[#t + 1] = v
    void append(Value v) {
        if (holes_ == 0 && live_ == 0) {
            if (!v.isNil()) arr_.push_back(std::move(v));
            return;
        }
        appendSlowPath(std::move(v));
    }
    // Removes position pos of the sequence and shifts the later elements down.
    Value removeAt(size_t pos);
    // Inserts at position pos of the sequence, shifting later elements up.
    void insertAt(size_t pos, Value v);
    void clear();
    // Gives a table that never held a key the keys of `from`, each with its value mapped by f (a
    // value to a value that is not nil): what setting the keys of `from` in their order gives, but
    // with the slots and the keys of `from` taken as they are (shared as `share` says). False (and
    // nothing done) when this table has held keys.
    template <class F>
    bool fillFrom(const Table& from, F&& f, ShareKeys share = ShareKeys::SameMemory);
    // Gives a table that never held a key the members of `pairs` (key, value, key, value ...),
    // whose keys are texts or integers other than 1 (which would start the array part), moved in
    // as they are: what setting them in order gives. When `like` holds exactly these keys in this
    // order, and nothing else, their block is shared. False, with the pairs left as they were and
    // nothing done, when this table has held keys, a key is of another kind or two of the keys are
    // the same.
    bool fillNamed(std::span<Value> pairs, const Table* like = nullptr);
    // fillNamed for members of which those keyed 1, 2, ... k, each the next of the run where it
    // stands, fill the array part, and at most kLinearMax others, texts or integers outside
    // 1..k + 1, the hash part (a record {"1": a, "4": b}, a store {"0": a, "1": b, "2": c}): what
    // setting them in order gives. False, with the pairs left as they were and nothing done, for
    // any other members.
    bool fillRunAndNamed(std::span<Value> pairs);
    // Gives a table that never held a key the keys of `from`, each with the value true: what
    // fillFrom with a function giving true gives. The keys of the hash part are shared as `share`
    // says, and their values are made only when the table is first read or changed, so a set of
    // the keys of a large record that nothing reads costs no value per key. False (and nothing
    // done) when this table has held keys.
    bool fillKeysAsSet(const Table& from, ShareKeys share = ShareKeys::SameMemory);
    // A set of the keys of `from`, then of the keys of `more` that `from` lacks, each with the
    // value true: what setting them in that order gives, with the room for both (keys, index and
    // values) made in one block at once instead of grown.
    static Ref<Table> keySetOf(const Table& from, const Table& more);

    // The sequence length: the count of keys 1, 2, ... up to the first gap.
    size_t length() const noexcept;
    // The number of entries.
    size_t size() const noexcept { return arr_.size() - holes_ + live_; }
    bool empty() const noexcept { return size() == 0; }
    // True when the keys are exactly 1..n with n >= 1.
    bool isSequence() const noexcept;
    // True when both tables have the same keys in the same walk order.
    bool sameKeys(const Table& other) const noexcept;

    // Walks every entry in the deterministic order. The callback may assign existing keys or
    // remove keys; adding keys during a walk is not supported.
    template <class F>
    void forEach(F&& f) const;
    // Walks 1, 2, ... up to the first gap.
    template <class F>
    void forEachIndex(F&& f) const;

    std::vector<Value> keys() const;

    Ref<Table> deepCopy() const;
    Ref<Table> shallowCopy(ShareKeys share = ShareKeys::SameMemory) const;

    class Iterator;
    Iterator begin() const;
    Iterator end() const;

private:
    friend class Value;
    // The keys of the hash part in entry order (a removed entry's key is nil) and their index, in
    // one block of Value memory: the header, `capacity` keys, then `indexSize` slots of open
    // addressing into the entries (-1 empty, -2 removed). Shared by its tables, and counted.
    // A block made with room for values has `capacity` more Values after the index, which only
    // the table that made it uses (valsInline_): that table destroys them before it lets go of
    // the block, so a block that outlives it among other tables holds no live value there.
    struct Keys {
        int refs;
        uint32_t size;       // entries made, removed ones among them: the tables' vals_.size()
        uint32_t capacity;   // keys the block holds
        uint32_t indexSize;  // 0 while the table is small, else a power of two
        Value* at() noexcept { return reinterpret_cast<Value*>(this + 1); }
        const Value* at() const noexcept { return reinterpret_cast<const Value*>(this + 1); }
        int32_t* index() noexcept { return reinterpret_cast<int32_t*>(at() + capacity); }
        const int32_t* index() const noexcept {
            return reinterpret_cast<const int32_t*>(at() + capacity);
        }
        // The values' room of a block made with it (after an index of 0 or 8 << n slots, so
        // aligned as a Value).
        Value* valueRoom() noexcept { return reinterpret_cast<Value*>(index() + indexSize); }
    };
    template <class T>
    using Slots = valuemem::SlotVector<T>;

    static bool sameKey(const Value& a, const Value& b) noexcept;
    static size_t keyHash(const Value& key) noexcept;
    // A block of room for `capacity` keys, with an empty index of `indexSize` slots, and room for
    // as many values when `withValues` is set.
    static Keys* newKeys(size_t capacity, size_t indexSize = 0, bool withValues = false);
    // Whether an index of `indexSize` slots is roomy enough for `entries` entries.
    static bool indexFits(size_t entries, size_t indexSize) noexcept;
    static size_t indexSizeFor(size_t entries) noexcept;
    // newKeys, and room for as many values in `vals`.
    static Keys* newKeysAndValues(size_t room, size_t indexSize, Slots<Value>& vals);
    static Keys* copyKeys(const Keys& keys, size_t capacity, bool withValues = false);
    static void releaseKeys(Keys* keys) noexcept;
    // A block of `capacity` keys with this table's values in it, for a table without values.
    void takeBlockWithValues(size_t capacity);
    // The values' room in the block forgotten, its values destroyed: before the block goes or
    // the table takes another.
    void dropValuesInBlock() noexcept {
        if (!valsInline_) return;
        vals_.dropBorrowedRoom();
        valsInline_ = false;
    }
    const Value& keyAt(size_t entry) const noexcept { return keys_->at()[entry]; }
    // The entries of the hash part, removed ones among them, whether or not their values are
    // made yet.
    size_t hashEntries() const noexcept { return valuesTrue_ ? keys_->size : vals_.size(); }
    const Value* findHash(const Value& key) const;
    // findHash for what its inline comparisons leave: values not made yet, texts on the heap.
    const Value* findHashSlow(const Value& key) const;
    const Value* findOther(const Value& key) const;
    void setHash(const Value& key, Value v);
    // The keys, copied first while other tables share them.
    Keys& ownKeys();
    // Room for one more entry, so that adding it throws nothing.
    void reserveEntry();
    // Sets the value of an existing entry; nil removes the entry.
    void storeInEntry(size_t entry, Value v);
    // The keys of `from` for this table, which has none yet (fillFrom, shallowCopy).
    void takeKeysOf(const Table& from, ShareKeys share);
    void migrateFromHash();
    void appendSlowPath(Value v);
    // The values of a set made by fillKeysAsSet, made before vals_ is first used.
    void ready() const {
        if (valuesTrue_) makeTrueValues();
    }
    void makeTrueValues() const;
    Ref<Table> deepCopyAt(int depth) const;
    void rehash(size_t minCapacity);
    void trimArray();

    static constexpr size_t kDenseIndexFrom = size_t{1} << 16;  // entries of a fuller index
    static constexpr size_t kLinearMax = 8;  // entries searched linearly before an index is built
    static constexpr size_t kFirstEntries = 4;

    mutable int refCount_ = 0;
    uint32_t live_ = 0;  // entries with a key
    Slots<Value> arr_;   // keys 1..arr_.size(); nil slots are holes
    // The values of the hash part by entry; nil for a removed entry. Empty while valuesTrue_.
    mutable Slots<Value> vals_;
    Keys* keys_ = nullptr;  // their keys; null while there has been none
    uint32_t holes_ = 0;    // nil slots in arr_
    // Every entry of the hash part holds true, and vals_ is not made yet (fillKeysAsSet).
    mutable bool valuesTrue_ = false;
    // vals_ lies in the room of keys_ (Keys::valueRoom), which this table made.
    bool valsInline_ = false;
};

class Table::Iterator {
public:
    using value_type = std::pair<Value, Value>;
    Iterator(const Table* t, size_t pos) : t_(t), pos_(pos) { skip(); }
    std::pair<Value, Value> operator*() const;
    Iterator& operator++() {
        ++pos_;
        skip();
        return *this;
    }
    bool operator==(const Iterator& o) const { return pos_ == o.pos_; }

private:
    void skip();
    const Table* t_;
    size_t pos_;
};

// Helpers to build tables tersely in code and tests.
inline Value makeTable() {
    return Value(Table::make());
}
inline Value makeList(std::initializer_list<Value> values) {
    return Value(Table::list(values));
}
inline Value makeMap(std::initializer_list<std::pair<Value, Value>> pairs) {
    return Value(Table::of(pairs));
}

template <class F>
Value Value::function(F&& f) {
    struct Fn final : Callable {
        explicit Fn(std::decay_t<F> fn) : fn_(std::move(fn)) {}
        Value call(Args args) override {
            if constexpr (std::is_void_v<std::invoke_result_t<std::decay_t<F>&, Args>>) {
                fn_(args);
                return Value();
            } else {
                return Value(fn_(args));
            }
        }
        std::decay_t<F> fn_;
    };
    return Value(Ref<Callable>(new Fn(std::forward<F>(f))));
}

Value Value::get(const Value& key) const {
    if (const Table* t = tablePtr()) return t->get(key);
    return Value();
}

template <class F>
bool Table::fillFrom(const Table& from, F&& f, ShareKeys share) {
    if (!arr_.empty() || !vals_.empty() || valuesTrue_) return false;
    from.ready();
    // Filled apart and put in place at the end, so that a throw leaves this table as it was.
    Slots<Value> arr, vals;
    arr.reserve(from.arr_.size());
    for (const Value& v : from.arr_)
        arr.push_back(v.isNil() ? Value() : f(v));
    vals.reserve(from.vals_.size());
    for (const Value& v : from.vals_)
        vals.push_back(v.isNil() ? Value() : f(v));
    takeKeysOf(from, share);
    arr_.swap(arr);
    vals_.swap(vals);
    holes_ = from.holes_;
    live_ = from.live_;
    return true;
}

inline bool Table::sameKeys(const Table& other) const noexcept {
    if (size() != other.size()) return false;
    ready();
    other.ready();
    // The key at the next walk position from pos on: an index of the array part, or a key of the
    // hash part, read in place (a copy of a text on the heap would count it up and down).
    struct Next {
        int64_t index;
        const Value* key;
    };
    auto next = [](const Table& t, size_t& pos) {
        const size_t n = t.arr_.size();
        while (pos < n && t.arr_[pos].isNil())
            ++pos;
        if (pos < n) return Next{static_cast<int64_t>(pos + 1), nullptr};
        while (pos - n < t.vals_.size() && t.keyAt(pos - n).isNil())
            ++pos;
        return Next{0, pos - n < t.vals_.size() ? &t.keyAt(pos - n) : nullptr};
    };
    size_t i = 0, j = 0;
    for (size_t left = size(); left > 0; --left, ++i, ++j) {
        const Next a = next(*this, i), b = next(other, j);
        if (!a.key || !b.key) {
            // An index against a key of the hash part: the same only as that integer.
            const Next& k = a.key ? a : b;
            const int64_t index = a.key ? b.index : a.index;
            if (k.key ? !(k.key->isInt() && k.key->load<int64_t>() == index) : a.index != b.index)
                return false;
            continue;
        }
        // Keys are normalized, so equal bytes are the same key; texts on the heap compare by
        // content.
        if (std::memcmp(a.key->raw_, b.key->raw_, sizeof a.key->raw_) != 0 &&
            !(a.key->isString() && *a.key == *b.key))
            return false;
    }
    return true;
}

template <class F>
void Table::forEach(F&& f) const {
    for (size_t i = 0; i < arr_.size(); ++i) {
        if (!arr_[i].isNil()) f(Value(static_cast<int64_t>(i + 1)), arr_[i]);
    }
    // The block is read again at each entry: a removal in the callback may copy it.
    ready();
    for (size_t i = 0; i < vals_.size(); ++i) {
        if (!keyAt(i).isNil()) f(keyAt(i), vals_[i]);
    }
}

template <class F>
void Table::forEachIndex(F&& f) const {
    for (size_t i = 0; i < arr_.size() && !arr_[i].isNil(); ++i) {
        f(static_cast<int64_t>(i + 1), arr_[i]);
    }
}
