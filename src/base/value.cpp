/*
 * Implements Value, 16 bytes with the kind in the last one, and Table, which a Value can hold by
 * counted reference. A table keeps keys 1 to n in arr_ and the others in a hash part: a block of
 * keys, with an index once it grows, and vals_, where entry e of the keys has its value at e.
 * Tables may share a block of keys, so a change to keys or index goes through ownKeys() first. A
 * set may also leave its values unmade until ready() is called. Removed entries stay as nil keys
 * until rehash() compacts them.
 */
#include "base/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/number.h"

RefCounted::~RefCounted() = default;

void detail::WeakLink::destroy() noexcept {
    delete this;
}

// Made on the first request. The retain() is the object's own reference to the link, given back in
// destroy(), so the link outlives the object for as long as others hold it.
detail::WeakLink* RefCounted::weakLink() const {
    if (!weakLink_) {
        weakLink_ = new detail::WeakLink;
        weakLink_->target = const_cast<RefCounted*>(this);
        weakLink_->retain();
    }
    return weakLink_;
}

void RefCounted::destroy() const noexcept {
    if (weakLink_) {
        // Cleared before the release and the delete, so that whoever still holds the link finds
        // null and not the address of a dead object.
        weakLink_->target = nullptr;
        weakLink_->release();
        weakLink_ = nullptr;
    }
    delete this;
}

const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Nil:
            return "nil";
        case ValueKind::Boolean:
            return "boolean";
        case ValueKind::Integer:
            return "integer";
        case ValueKind::Real:
            return "number";
        case ValueKind::String:
            return "string";
        case ValueKind::Table:
            return "table";
        case ValueKind::Object:
            return "userdata";
        case ValueKind::Function:
            return "function";
    }
    return "?";
}

namespace {

// Stands in the length byte, raw_[14], of a string on the heap. An inline text has at most 14
// bytes, so its length cannot be mistaken for this mark.
constexpr unsigned char kHeapString = 0xFF;

// One allocation holds the header, the text and a closing zero byte. The count starts at 1, and
// that reference belongs to the caller. The size field has 32 bits, which is why setLongString()
// checks the length beforehand.
detail::StringRep* newStringRep(std::string_view s) {
    void* mem = valuemem::allocate(offsetof(detail::StringRep, data) + s.size() + 1);
    auto* rep = static_cast<detail::StringRep*>(mem);
    rep->refCount = 1;
    rep->size = static_cast<uint32_t>(s.size());
    std::memcpy(rep->data, s.data(), s.size());
    rep->data[s.size()] = '\0';
    return rep;
}

// Spreads all bits of the input into the low ones, which the table's masks use. Without it the
// keys 1024, 2048 and 3072 would all start at slot 0 of an index of 8.
size_t mixInt(uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<size_t>(x);
}

[[noreturn]] void kindError(const char* want, const Value& got) {
    throw ValueKindError(std::string(want) + " expected, got " + got.kindName());
}

}  // namespace

void Value::setLongString(std::string_view s) {
    if (s.size() > UINT32_MAX) throw std::length_error("string too long");
    setWords(reinterpret_cast<uintptr_t>(newStringRep(s)),
             static_cast<uint64_t>(kHeapString) << 48 | kindWord(ValueKind::String));
}

// leak() passes the Ref's own reference on to the value, so nothing is retained here. A null Ref
// becomes nil, so that code which finds the table kind can use the pointer unchecked.
Value::Value(Ref<Table> t) noexcept {
    if (!t) {
        setKind(ValueKind::Nil);
        return;
    }
    setWords(reinterpret_cast<uintptr_t>(t.leak()), kindWord(ValueKind::Table));
}

Value::Value(Ref<Callable> f) noexcept {
    if (!f) {
        setKind(ValueKind::Nil);
        return;
    }
    // Stored as a RefCounted address, because retainHeap(), releaseHeap() and call() read it back
    // as one; the address of the Callable itself could differ from that of its base.
    setWords(reinterpret_cast<uintptr_t>(static_cast<RefCounted*>(f.leak())),
             kindWord(ValueKind::Function));
}

Value Value::object(Ref<RefCounted> o) noexcept {
    Value v;
    if (!o) return v;
    v.setWords(reinterpret_cast<uintptr_t>(o.leak()), kindWord(ValueKind::Object));
    return v;
}

Value& Value::operator=(const Value& other) noexcept {
    if (this != &other) {
        // The copy takes its reference before the old payload is let go. When a value is assigned
        // from an element of the table it holds, releasing first could destroy that element before
        // it was read.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::assignOverHeap(Value&& other) noexcept {
    if (this != &other) {
        unsigned char old[16];
        std::memcpy(old, raw_, sizeof raw_);
        std::memcpy(raw_, other.raw_, sizeof raw_);
        // Set to nil without a release: the bytes were copied and no count was touched, so the
        // reference now belongs to this value alone.
        other.setKind(ValueKind::Nil);
        // Release the old payload last: its destruction may reach this value again.
        Value dying;
        std::memcpy(dying.raw_, old, sizeof old);
    }
    return *this;
}

void Value::retainHeap() const noexcept {
    switch (kind()) {
        case ValueKind::String:
            if (!isShortString()) ++static_cast<detail::StringRep*>(heapPtr())->refCount;
            break;
        case ValueKind::Table:
            static_cast<const Table*>(heapPtr())->retain();
            break;
        case ValueKind::Object:
        case ValueKind::Function:
            static_cast<RefCounted*>(heapPtr())->retain();
            break;
        default:
            break;
    }
}

void Value::releaseHeap() noexcept {
    switch (kind()) {
        case ValueKind::String:
            if (!isShortString()) {
                auto* rep = static_cast<detail::StringRep*>(heapPtr());
                if (--rep->refCount == 0) valuemem::release(rep);
            }
            break;
        case ValueKind::Table:
            static_cast<const Table*>(heapPtr())->release();
            break;
        case ValueKind::Object:
        case ValueKind::Function:
            static_cast<RefCounted*>(heapPtr())->release();
            break;
        default:
            break;
    }
    // Left as nil, so that a second release finds no payload to drop.
    setKind(ValueKind::Nil);
}

bool Value::isIntegral() const noexcept {
    if (isInt()) return true;
    if (!isReal()) return false;
    // The upper bound is exclusive because 2^63 is a double but does not fit int64_t, while -2^63
    // fits both. Casts to int64_t elsewhere rely on this check, since casting a real out of range
    // is undefined.
    double d = load<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 &&
           d < 9223372036854775808.0;
}

bool Value::asBool() const {
    if (!isBool()) kindError("boolean", *this);
    return load<uint64_t>() != 0;
}

// Strict, unlike toInt(): 3.0 gives 3, but 3.5 throws because it is not integral.
int64_t Value::asInt() const {
    if (isInt()) return load<int64_t>();
    if (isIntegral()) return static_cast<int64_t>(load<double>());
    kindError("integer", *this);
}

double Value::asNumber() const {
    if (isInt()) return static_cast<double>(load<int64_t>());
    if (isReal()) return load<double>();
    kindError("number", *this);
}

std::string_view Value::asString() const {
    if (!isString()) kindError("string", *this);
    // A short text lies in the bytes of the value itself, so the view is good only while this
    // Value lives unchanged. For a long text the view holds no reference either.
    if (isShortString()) return {reinterpret_cast<const char*>(raw_), raw_[14]};
    auto* rep = static_cast<detail::StringRep*>(heapPtr());
    return {rep->data, rep->size};
}

Table& Value::asTable() const {
    if (!isTable()) kindError("table", *this);
    return *static_cast<Table*>(heapPtr());
}

Ref<Table> Value::tableRef() const {
    return Ref<Table>(&asTable());
}

Ref<RefCounted> Value::asObject() const {
    if (!isObject() && !isFunction()) kindError("object", *this);
    return Ref<RefCounted>(static_cast<RefCounted*>(heapPtr()));
}

// Cuts toward zero instead of refusing a fraction: 3.7 gives 3 and -3.7 gives -3. NaN, the
// infinities and reals out of range give def, as do other kinds.
int64_t Value::toInt(int64_t def) const noexcept {
    if (isInt()) return load<int64_t>();
    if (isReal()) {
        double d = load<double>();
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
            return def;
        }
        return static_cast<int64_t>(d);
    }
    return def;
}

double Value::toNumber(double def) const noexcept {
    if (isInt()) return static_cast<double>(load<int64_t>());
    if (isReal()) return load<double>();
    return def;
}

// Converts nothing: the number 5 gives def, not the text "5". describe() is the one that turns
// other kinds into text.
std::string Value::toString(std::string_view def) const {
    return std::string(isString() ? asString() : def);
}

Table* Value::tablePtr() const noexcept {
    return isTable() ? static_cast<Table*>(heapPtr()) : nullptr;
}

int64_t Value::getInt(const Value& key, int64_t def) const {
    return get(key).toInt(def);
}
double Value::getNumber(const Value& key, double def) const {
    return get(key).toNumber(def);
}
std::string Value::getString(const Value& key, std::string_view def) const {
    return get(key).toString(def);
}
bool Value::getBool(const Value& key, bool def) const {
    return get(key).toBool(def);
}

// Stops with nil as soon as a step has to go through something that is not a table, so a missing
// branch does not throw. An empty path gives the value itself.
Value Value::getPath(std::initializer_list<Value> path) const {
    Value cur = *this;
    for (const Value& k : path) {
        if (!cur.isTable()) return Value();
        cur = cur.get(k);
    }
    return cur;
}

// Const because the handle stays the same; the table it refers to changes, and every value that
// holds this table sees the write.
void Value::set(const Value& key, Value v) const {
    asTable().set(key, std::move(v));
}

Value Value::call(Args args) const {
    if (!isFunction()) kindError("function", *this);
    // Keeps the callable alive through the call, which may overwrite the very value it was reached
    // by.
    Ref<Callable> keep(static_cast<Callable*>(static_cast<RefCounted*>(heapPtr())));
    return keep->call(args);
}

bool operator==(const Value& a, const Value& b) noexcept {
    ValueKind ka = a.kind(), kb = b.kind();
    if (ka != kb) {
        if (a.isNumber() && b.isNumber()) {
            // Exact comparison of an integer with a real.
            int64_t i = a.isInt() ? a.load<int64_t>() : b.load<int64_t>();
            double d = a.isReal() ? a.load<double>() : b.load<double>();
            // Written as a negated range so that NaN, which fails both comparisons, is turned away
            // here as well. Comparing as integers keeps the result exact: as doubles, 2^53 + 1 and
            // 2^53 would come out equal.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
            if (d != std::floor(d)) return false;
            return static_cast<int64_t>(d) == i;
        }
        return false;
    }
    switch (ka) {
        case ValueKind::Nil:
            return true;
        case ValueKind::Boolean:
            return a.load<uint64_t>() == b.load<uint64_t>();
        case ValueKind::Integer:
            return a.load<int64_t>() == b.load<int64_t>();
        case ValueKind::Real:
            return a.load<double>() == b.load<double>();
        case ValueKind::String:
            return a.asString() == b.asString();
        default:
            // Tables, objects and functions are equal only when they are the same one;
            // deepEquals() compares tables by content.
            return a.heapPtr() == b.heapPtr();
    }
}

namespace {

bool deepEqualsAt(const Value& a, const Value& b, int depth) {
    if (!a.isTable() || !b.isTable()) return a == b;
    if (a.identity() == b.identity()) return true;
    // Bounds the recursion, so two separate tables that contain themselves end in an exception and
    // not in a stack overflow.
    if (depth > 200) throw ValueKindError("deepEquals: nesting too deep");
    const Table& ta = a.asTable();
    const Table& tb = b.asTable();
    // With equal sizes it is enough to find each key of ta in tb: an extra key in tb would mean
    // that one of ta is missing there.
    if (ta.size() != tb.size()) return false;
    bool same = true;
    ta.forEach([&](const Value& k, const Value& v) {
        // The callback has no way to end the walk, so after the first difference the remaining
        // calls return at once.
        if (!same) return;
        const Value* other = tb.find(k);
        if (!other || !deepEqualsAt(v, *other, depth + 1)) same = false;
    });
    return same;
}

}  // namespace

bool deepEquals(const Value& a, const Value& b) {
    return deepEqualsAt(a, b, 0);
}

size_t Value::hash() const noexcept {
    switch (kind()) {
        case ValueKind::Nil:
            return 0;
        case ValueKind::Boolean:
            return load<uint64_t>() ? 0x9e3779b9 : 0x7f4a7c15;
        case ValueKind::Integer:
            return mixInt(static_cast<uint64_t>(load<int64_t>()));
        case ValueKind::Real: {
            // Values that compare equal have to hash alike: 3.0 == 3, so a whole real takes the
            // hash of its integer.
            if (isIntegral()) return mixInt(static_cast<uint64_t>(asInt()));
            double d = load<double>();
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            return mixInt(bits ^ 0x5bd1e995);
        }
        case ValueKind::String:
            if (isShortString()) return shortStringHash();
            return std::hash<std::string_view>()(asString());
        default:
            return mixInt(reinterpret_cast<uintptr_t>(heapPtr()));
    }
}

size_t Value::shortStringHash() const noexcept {
    // The 16 bytes are the text, zero padded, its length and the kind: equal texts, equal bytes.
    uint64_t lo, hi;
    std::memcpy(&lo, raw_, 8);
    std::memcpy(&hi, raw_ + 8, 8);
    return mixInt(lo ^ (hi * 0x9e3779b97f4a7c15ULL));
}

Value Value::normalizedKey() const {
    if (isNil()) throw ValueKindError("table index is nil");
    if (isReal()) {
        double d = load<double>();
        if (std::isnan(d)) throw ValueKindError("table index is NaN");
        if (isIntegral()) return Value(static_cast<int64_t>(d));
    }
    return *this;
}

std::string Value::describe() const {
    switch (kind()) {
        case ValueKind::Nil:
            return "nil";
        case ValueKind::Boolean:
            return asBool() ? "true" : "false";
        case ValueKind::Integer:
            return std::to_string(load<int64_t>());
        case ValueKind::Real:
            return numberToText(load<double>());
        case ValueKind::String:
            return std::string(asString());
        default: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s: %p", kindName(), heapPtr());
            return buf;
        }
    }
}

Value Value::deepCopy() const {
    if (const Table* t = tablePtr()) return Value(t->deepCopy());
    return *this;
}

const void* Value::identity() const noexcept {
    return kind() >= ValueKind::Table ? heapPtr() : nullptr;
}

// ---- Table ----

Table::Keys* Table::newKeys(size_t capacity, size_t indexSize, bool withValues) {
    // One block holds the header, the keys, as many values when asked for, and the index of 4-byte
    // slots. With values and no index, 4 entries take the header and 8 * 16 = 128 bytes. The
    // limits keep the 32-bit fields from overflowing.
    if (capacity > UINT32_MAX || indexSize > UINT32_MAX) throw std::length_error("table too large");
    auto* k = static_cast<Keys*>(
        valuemem::allocate(sizeof(Keys) + capacity * sizeof(Value) * (withValues ? 2 : 1) +
                           indexSize * sizeof(int32_t)));
    k->refs = 1;
    k->size = 0;
    k->capacity = static_cast<uint32_t>(capacity);
    k->indexSize = static_cast<uint32_t>(indexSize);
    // In the index, -1 is a slot never used and -2 one whose entry was removed; a number from 0 on
    // is an entry. Only -1 ends a search.
    std::fill(k->index(), k->index() + indexSize, -1);
    return k;
}

// The index for `entries` entries: a power of two from 8 on, at most three quarters full.
bool Table::indexFits(size_t entries, size_t indexSize) noexcept {
    // A large table's index may fill further: its four bytes a slot weigh against the entries,
    // and a table of a million entries is mostly one filled once (a reply's item counts).
    if (entries >= kDenseIndexFrom) return entries * 8 <= indexSize * 7;
    return entries * 4 <= indexSize * 3;
}

// For 9 entries, 8 slots are too few (36 > 24) and 16 are enough (36 <= 48). The share left free
// matters beyond speed: the probing loops stop at a free slot, so a full index would keep them
// running for ever.
size_t Table::indexSizeFor(size_t entries) noexcept {
    size_t size = 8;
    while (!indexFits(entries, size))
        size *= 2;
    return size;
}

Table::Keys* Table::newKeysAndValues(size_t room, size_t indexSize, Slots<Value>& vals) {
    Keys* k = newKeys(room, indexSize);
    try {
        vals.reserve(room);
    } catch (...) {
        // Nothing owns the new block yet, so it has to be given back here when the values find no
        // room.
        releaseKeys(k);
        throw;
    }
    return k;
}

// The index is copied as it is, since it holds entry numbers and not addresses. Removed entries
// come along for the same reason: leaving one out would shift the later keys away from their
// values and index slots.
Table::Keys* Table::copyKeys(const Keys& keys, size_t capacity, bool withValues) {
    Keys* k = newKeys(std::max<size_t>(capacity, keys.size), keys.indexSize, withValues);
    std::copy(keys.index(), keys.index() + keys.indexSize, k->index());
    std::uninitialized_copy(keys.at(), keys.at() + keys.size, k->at());
    k->size = keys.size;
    return k;
}

void Table::releaseKeys(Keys* keys) noexcept {
    // Accepts null. Only the last table to let go destroys the keys. Values that lie in the block
    // are not destroyed here, so dropValuesInBlock() has to run before, as in the destructor.
    if (!keys || --keys->refs > 0) return;
    std::destroy(keys->at(), keys->at() + keys->size);
    valuemem::release(keys);
}

Table::~Table() {
    dropValuesInBlock();
    releaseKeys(keys_);
}

void Table::takeBlockWithValues(size_t capacity) {
    // Allocated before anything is dropped, so a throw leaves the table as it was. What the old
    // block held is lost, so this is for a table without entries.
    Keys* k = newKeys(capacity, 0, true);
    dropValuesInBlock();
    releaseKeys(std::exchange(keys_, k));
    vals_.useRoom(k->valueRoom(), capacity);
    // Records that vals_ borrows its room from the block of keys: the values must be moved or
    // dropped before that block goes.
    valsInline_ = true;
}

// Returns a block that no other table shares; every write to keys or index needs this first, or it
// would show in the other tables. The block may be a new one, so pointers into the old one are
// stale afterwards, though entry and slot numbers still hold.
Table::Keys& Table::ownKeys() {
    if (!keys_) {
        if (vals_.capacity() == 0) {
            takeBlockWithValues(kFirstEntries);
        } else {
            keys_ = newKeys(kFirstEntries);
        }
    } else if (keys_->refs > 1) {
        // The values in the shared block go along into the copy.
        Keys* copy = copyKeys(*keys_, keys_->capacity, valsInline_);
        if (valsInline_) vals_.moveToRoom(copy->valueRoom(), copy->capacity);
        // Just a decrement: refs was above 1, so another table still holds the block and it must
        // not be freed.
        --keys_->refs;
        keys_ = copy;
    }
    return *keys_;
}

// Makes room for one more key and value; the caller then writes both and raises the size. A full
// block of 8 is replaced by one of 16, whose index is a plain copy because the entry numbers do
// not change.
void Table::reserveEntry() {
    Keys& k = ownKeys();
    if (k.size == k.capacity) {
        // The first key makes room for a few, so that small records grow in one step.
        Keys* grown = newKeys(std::max<size_t>(kFirstEntries, size_t{k.capacity} * 2), k.indexSize,
                              valsInline_);
        std::copy(k.index(), k.index() + k.indexSize, grown->index());
        std::uninitialized_move(k.at(), k.at() + k.size, grown->at());
        std::destroy(k.at(), k.at() + k.size);
        grown->size = k.size;
        if (valsInline_) vals_.moveToRoom(grown->valueRoom(), grown->capacity);
        // Given back directly, because ownKeys() made this table its sole owner and the keys were
        // destroyed above; releaseKeys() would destroy them a second time. Values lying in the
        // block have moved out by now.
        valuemem::release(&k);
        keys_ = grown;
    }
    if (!valsInline_ && vals_.size() == vals_.capacity()) vals_.reserve(keys_->capacity);
}

// Shares the other table's block by count when told to or when it is shareable, else copies it.
// Removed entries come along, so the caller has to supply values that match the source entry for
// entry, or mark them as unmade.
void Table::takeKeysOf(const Table& from, ShareKeys share) {
    // This table has no values yet; only room may go. Its values stay apart from the keys it
    // takes.
    dropValuesInBlock();
    Keys* k = from.keys_;
    if (k && (share == ShareKeys::Always || valuemem::shareable(k))) {
        ++k->refs;
    } else if (k) {
        k = copyKeys(*k, k->size);
    }
    releaseKeys(std::exchange(keys_, k));
}

Ref<Table> Table::make(size_t arrayHint, size_t hashHint) {
    Ref<Table> t = makeRef<Table>();
    if (arrayHint) t->arr_.reserve(arrayHint);
    // Above kLinearMax the hash part needs an index, which rehash() builds; up to it, a block with
    // room for keys and values and no index will do.
    if (hashHint > kLinearMax) {
        t->rehash(hashHint);
    } else if (hashHint) {
        t->takeBlockWithValues(hashHint);
    }
    return t;
}

Ref<Table> Table::list(std::initializer_list<Value> values) {
    Ref<Table> t = make(values.size());
    for (const Value& v : values) {
        if (v.isNil()) {
            // A nil in a list literal leaves a gap, as in the data it mirrors.
            t->arr_.push_back(Value());
            // holes_ is the number of nils in arr_. Code that writes to arr_ directly has to keep
            // it right, since length() skips its scan when it is zero.
            ++t->holes_;
        } else {
            t->arr_.push_back(v);
        }
    }
    return t;
}

Ref<Table> Table::listOfMoved(std::span<Value> values) {
    Ref<Table> t = makeRef<Table>();
    // holes_ stays 0, so none of the values may be nil.
    t->arr_.appendBytes(values.data(), values.size());
    return t;
}

Ref<Table> Table::of(std::initializer_list<std::pair<Value, Value>> pairs) {
    // Records are built with their text keys' room (and index) made once.
    size_t named = 0;
    for (const auto& [k, v] : pairs)
        named += k.isString();
    Ref<Table> t = make(0, named);
    for (const auto& [k, v] : pairs)
        t->set(k, v);
    return t;
}

// Keys are normalized (set() makes integral reals integers), so two keys are equal exactly when
// they have the same kind and the same payload.
bool Table::sameKey(const Value& a, const Value& b) noexcept {
    if (a.raw_[15] != b.raw_[15]) return false;
    // Comparing the payload bits is enough for reals too, as 0.0 and -0.0 have both become the
    // integer 0. A removed entry's nil key differs in kind from any real key, so it cannot match.
    if (a.kind() != ValueKind::String) return a.load<uint64_t>() == b.load<uint64_t>();
    if (a.isShortString() && b.isShortString()) return std::memcmp(a.raw_, b.raw_, 16) == 0;
    return a.asString() == b.asString();
}

// Has to give the same number as Value::hash() and as the start of the search in findHash(); if
// one of them changed alone, stored keys would no longer be found.
size_t Table::keyHash(const Value& key) noexcept {
    if (key.kind() == ValueKind::String && key.isShortString()) return key.shortStringHash();
    if (key.kind() == ValueKind::Integer) return mixInt(key.load<uint64_t>());
    return key.hash();
}

// Keys are normalized, so an integer key is the same as another exactly when their kinds and
// payloads are; a short text is so when all its bytes are. The other keys, and what needs more,
// go to findHashSlow as a tail call, so that this search saves no registers.
const Value* Table::findHash(const Value& key) const {
    const Keys* k = keys_;
    if (!k) return nullptr;
    const unsigned char kind = key.raw_[15];
    const bool text = key.kind() == ValueKind::String;
    // A set whose values are not made yet has nothing in vals_ to point at, so it goes to the slow
    // search, which calls ready() first.
    if (valuesTrue_ || !(text ? key.isShortString() : key.kind() == ValueKind::Integer))
        return findHashSlow(key);
    const Value* keys = k->at();
    uint64_t lo, hi;
    std::memcpy(&lo, key.raw_, 8);
    std::memcpy(&hi, key.raw_ + 8, 8);
    // 0: a different key; 1: the same; 2: a text on the heap, compared by findHashSlow.
    auto compare = [&](const Value& stored) -> int {
        if (stored.raw_[15] != kind) return 0;
        uint64_t a;
        std::memcpy(&a, stored.raw_, 8);
        if (!text) return a == lo;
        if (!stored.isShortString()) return 2;
        uint64_t b;
        std::memcpy(&b, stored.raw_ + 8, 8);
        return a == lo && b == hi;
    };
    if (k->indexSize == 0) {
        for (size_t i = 0, n = k->size; i < n; ++i) {
            const int same = compare(keys[i]);
            if (same == 1) return &vals_[i];
            if (same == 2) return findHashSlow(key);
        }
        return nullptr;
    }
    const size_t mask = k->indexSize - 1;
    const int32_t* index = k->index();
    for (size_t i = (text ? key.shortStringHash() : mixInt(lo)) & mask;; i = (i + 1) & mask) {
        const int32_t slot = index[i];
        if (slot == -1) return nullptr;
        // An entry was removed at this slot, but a key that was placed by probing past it may lie
        // further on.
        if (slot < 0) continue;
        const int same = compare(keys[slot]);
        if (same == 1) return &vals_[static_cast<size_t>(slot)];
        if (same == 2) return findHashSlow(key);
    }
}

const Value* Table::findHashSlow(const Value& key) const {
    if (!keys_) return nullptr;
    ready();
    const Keys& k = *keys_;
    const Value* keys = k.at();
    if (k.indexSize == 0) {
        // Small tables have no index: a linear scan beats hashing.
        for (size_t i = 0; i < k.size; ++i) {
            if (sameKey(keys[i], key)) return &vals_[i];
        }
        return nullptr;
    }
    const size_t mask = k.indexSize - 1;
    const int32_t* index = k.index();
    for (size_t i = keyHash(key) & mask;; i = (i + 1) & mask) {
        const int32_t slot = index[i];
        if (slot == -1) return nullptr;
        if (slot >= 0 && sameKey(keys[slot], key)) return &vals_[static_cast<size_t>(slot)];
    }
}

// A nil or NaN key finds nothing here, where normalizedKey() would throw. A whole real starts over
// as an integer, so that 2.0 can reach the array part.
const Value* Table::findOther(const Value& rawKey) const {
    if (rawKey.isNil()) return nullptr;
    if (rawKey.isReal()) {
        if (std::isnan(rawKey.load<double>())) return nullptr;
        if (rawKey.isIntegral()) return find(rawKey.normalizedKey());
    }
    if (live_ == 0) return nullptr;
    return findHash(rawKey);
}

Value Table::get(int64_t index) const {
    // Key 1 is arr_[0]. A hole gives its nil straight away; 0, negative numbers and keys past the
    // array part are looked for in the hash part.
    if (index >= 1 && static_cast<uint64_t>(index) <= arr_.size()) {
        return arr_[static_cast<size_t>(index - 1)];
    }
    return get(Value(index));
}

Value Table::get(std::string_view key) const {
    if (live_ == 0) return Value();
    const Value* v = findHash(Value(key));
    return v ? *v : Value();
}

namespace {

// Appends key to a block of keys made with room for it, and its entry to the block's index of
// indexSize entries (none for 0) by the key's hash.
template <class KeyBlock>
void appendKey(KeyBlock& k, size_t indexSize, size_t hash, Value key) {
    // Checks neither the room nor for an equal key, so callers must be sure of both. With 8 slots,
    // a hash of 13 starts at 13 & 7 = 5 and goes on to 6, 7 and 0 while slots are taken.
    if (indexSize) {
        const size_t mask = indexSize - 1;
        size_t i = hash & mask;
        while (k.index()[i] != -1)
            i = (i + 1) & mask;
        k.index()[i] = static_cast<int32_t>(k.size);
    }
    ::new (static_cast<void*>(k.at() + k.size)) Value(std::move(key));
    ++k.size;
}

}  // namespace

void Table::rehash(size_t minCapacity) {
    ready();
    // The live entries, compacted into a block of this table's own, and a new index.
    const size_t cap = indexSizeFor(std::max(minCapacity, size_t{live_} + 1));
    Slots<Value> vals;
    // All the room is obtained before an entry moves, so a failed allocation loses none. With 9
    // live entries and minCapacity 20, there is room for 20 entries and an index of 32 slots (80
    // <= 96).
    Keys* k = newKeysAndValues(std::max(size_t{live_}, minCapacity), cap, vals);
    // Keys in a shared block are copied, since other tables still read them; moving is only for a
    // block of this table's own.
    const bool own = keys_ && keys_->refs == 1;
    for (size_t n = 0; n < vals_.size(); ++n) {
        Value& key = keys_->at()[n];
        // Leaving out removed entries renumbers the later ones, which is why the index is built
        // anew and not copied.
        if (key.isNil()) continue;
        const size_t hash = keyHash(key);  // before the key may be moved
        appendKey(*k, cap, hash, own ? std::move(key) : Value(key));
        vals.push_back(std::move(vals_[n]));
    }
    dropValuesInBlock();
    releaseKeys(std::exchange(keys_, k));
    vals_.swap(vals);
}

void Table::storeInEntry(size_t entry, Value v) {
    // Replacing a value leaves the keys alone, so a shared block can stay shared.
    if (!v.isNil()) {
        vals_[entry] = std::move(v);
        return;
    }
    // Nil removes the entry: its key becomes nil, and the old key and value are destroyed only
    // after the table is consistent again.
    Value oldKey = std::move(ownKeys().at()[entry]);
    Value oldValue = std::move(vals_[entry]);
    // Only the live count falls. The entry stays in place with a nil key and value, so that the
    // later entries keep their numbers.
    --live_;
}

// Overwrites, removes or appends one entry of the hash part. The key must be normalized and not
// nil, and must not belong in the array part; set() sees to that.
void Table::setHash(const Value& key, Value v) {
    ready();
    size_t h = 0;
    if (!keys_ || keys_->indexSize == 0) {
        for (size_t i = 0; i < vals_.size(); ++i) {
            if (sameKey(keyAt(i), key)) {
                storeInEntry(i, std::move(v));
                return;
            }
        }
        if (v.isNil()) return;
        // Counts removed entries as well, so a small table that loses and gains keys in turn still
        // reaches this limit. The rehash() below then compacts it and gives it an index.
        if (vals_.size() < kLinearMax) {
            reserveEntry();
            ::new (static_cast<void*>(keys_->at() + keys_->size)) Value(key);
            ++keys_->size;
            vals_.push_back(std::move(v));
            ++live_;
            return;
        }
        rehash((live_ + 1) * 2);
        h = keyHash(key);
    } else {
        h = keyHash(key);
        const size_t mask = keys_->indexSize - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const int32_t slot = keys_->index()[i];
            if (slot == -1) break;
            if (slot >= 0 && sameKey(keyAt(static_cast<size_t>(slot)), key)) {
                // Marked -2 and not -1, or searches for keys placed beyond this slot would stop
                // here. ownKeys() may swap in a copy of the block, in which slot i and the entry
                // number mean the same.
                if (v.isNil()) ownKeys().index()[i] = -2;
                storeInEntry(static_cast<size_t>(slot), std::move(v));
                return;
            }
        }
        if (v.isNil()) return;
        // A new key: keep the index at most three quarters full (seven eighths when large),
        // counting removed entries.
        if (!indexFits(vals_.size() + 1, keys_->indexSize)) rehash((live_ + 1) * 2);
    }
    // Runs before the references below are taken, because it may replace the block.
    reserveEntry();
    Keys& k = *keys_;
    int32_t* index = k.index();
    const size_t mask = k.indexSize - 1;
    size_t i = h & mask;
    // Any negative slot will do: the key is known to be absent, so a -2 can be used again.
    while (index[i] >= 0)
        i = (i + 1) & mask;
    index[i] = static_cast<int32_t>(k.size);
    ::new (static_cast<void*>(k.at() + k.size)) Value(key);
    ++k.size;
    vals_.push_back(std::move(v));
    ++live_;
}

// Drops the nils at the end of the array part, which set() leaves there when the last elements are
// cleared: a, nil, nil with holes_ 2 becomes a with 0. Gaps further in stay.
void Table::trimArray() {
    while (!arr_.empty() && arr_.back().isNil()) {
        arr_.pop_back();
        --holes_;
    }
}

void Table::migrateFromHash() {
    // Keys that now continue the array part move into it.
    while (live_ > 0) {
        Value next(static_cast<int64_t>(arr_.size() + 1));
        const Value* v = findHash(next);
        if (!v) break;
        // Taken before the removal: v points into vals_, and setHash() empties that entry and may
        // move the values elsewhere.
        Value moved = *v;
        setHash(next, Value());
        arr_.push_back(std::move(moved));
    }
}

// Chooses the part for a key. In a table of a, b the key 4 goes to the hash part; setting 3 then
// extends the array part, and migrateFromHash() brings 4 over behind it. Setting nil removes the
// key, or does nothing when it is absent.
void Table::set(const Value& rawKey, Value v) {
    if (rawKey.isString()) {
        setHash(rawKey, std::move(v));
        return;
    }
    const Value key = rawKey.isInt() ? rawKey : rawKey.normalizedKey();
    if (key.isInt()) {
        int64_t i = key.load<int64_t>();
        if (i >= 1 && static_cast<uint64_t>(i) <= arr_.size()) {
            Value& slot = arr_[static_cast<size_t>(i - 1)];
            // Both counts look at the old content, so they have to come before the assignment.
            if (slot.isNil() && !v.isNil()) --holes_;
            if (!slot.isNil() && v.isNil()) ++holes_;
            slot = std::move(v);
            return;
        }
        if (!v.isNil() && static_cast<uint64_t>(i) == arr_.size() + 1) {
            arr_.push_back(std::move(v));
            // If the next key stayed in the hash part, a later write to it would extend arr_ and
            // leave the old entry behind as a second one.
            if (live_ > 0) migrateFromHash();
            return;
        }
    }
    setHash(key, std::move(v));
}

void Table::appendSlowPath(Value v) {
    if (v.isNil()) return;
    if (holes_ > 0) {
        // Nils at the end do not count as a gap: appending to a, nil first trims it to a, and the
        // value then lands at 2.
        trimArray();
        if (holes_ > 0) {
            // A gap inside: append after the sequence part, as t[#t + 1] does.
            set(Value(static_cast<int64_t>(length() + 1)), std::move(v));
            return;
        }
    }
    set(Value(static_cast<int64_t>(arr_.size() + 1)), std::move(v));
}

Value Table::removeAt(size_t pos) {
    size_t n = length();
    if (pos < 1 || pos > n) return Value();
    Value removed = std::move(arr_[pos - 1]);
    for (size_t i = pos; i < n; ++i)
        arr_[i - 1] = std::move(arr_[i]);
    arr_[n - 1] = Value();
    // The slot was cleared without set(), so the new hole is counted by hand, and trimArray()
    // takes it off again when it is the last. Removing 1 from a, b, c gives b, c, nil and then b,
    // c; elements beyond a gap do not move.
    ++holes_;
    trimArray();
    return removed;
}

void Table::insertAt(size_t pos, Value v) {
    if (v.isNil()) return;
    size_t n = length();
    // A position outside 1 to n appends after the sequence part instead of failing, and so does
    // any insert into an empty one.
    if (pos < 1 || pos > n) {
        set(Value(static_cast<int64_t>(n + 1)), std::move(v));
        return;
    }
    set(Value(static_cast<int64_t>(n + 1)), arr_[n - 1]);
    // The last element already stands at n + 1 as well. Going down from the end copies each
    // element before it is overwritten: inserting x at 2 of a, b, c goes through a, b, c, c and a,
    // b, b, c to a, x, b, c.
    for (size_t i = n; i > pos; --i)
        arr_[i - 1] = arr_[i - 2];
    arr_[pos - 1] = std::move(v);
}

void Table::clear() {
    valuesTrue_ = false;
    Slots<Value> arr;
    Slots<Value> vals;
    arr.swap(arr_);
    vals.swap(vals_);
    Keys* keys = std::exchange(keys_, nullptr);
    const bool inBlock = std::exchange(valsInline_, false);
    holes_ = 0;
    live_ = 0;
    // The values go while the table is consistent again, and before their block.
    if (inBlock) vals.dropBorrowedRoom();
    releaseKeys(keys);
}

// Ends before the first gap: a, nil, c has length 1. With holes this is a scan, without them just
// the size.
size_t Table::length() const noexcept {
    if (holes_ == 0) return arr_.size();
    for (size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].isNil()) return i;
    }
    return arr_.size();
}

bool Table::isSequence() const noexcept {
    size_t n = size();
    // An empty table is not a sequence, and neither is one with a key in the hash part or an
    // element beyond a gap.
    return n > 0 && live_ == 0 && length() == n;
}

std::vector<Value> Table::keys() const {
    std::vector<Value> out;
    out.reserve(size());
    forEach([&](const Value& k, const Value&) { out.push_back(k); });
    return out;
}

Ref<Table> Table::shallowCopy(ShareKeys share) const {
    ready();
    Ref<Table> t = makeRef<Table>();
    t->arr_ = arr_;
    // The values of removed entries are copied too, so that they still line up with the keys taken
    // over next. ready() came first, so they exist.
    t->vals_ = vals_;
    t->takeKeysOf(*this, share);
    t->holes_ = holes_;
    t->live_ = live_;
    return t;
}

// Only nested tables are copied; objects and functions stay shared with the original. A table
// reached by two paths becomes two copies, and a cycle ends in the exception.
Ref<Table> Table::deepCopyAt(int depth) const {
    if (depth > 500) throw ValueKindError("deepCopy: nesting too deep (a cycle?)");
    Ref<Table> t = makeRef<Table>();
    t->fillFrom(*this, [depth](const Value& v) {
        const Table* child = v.tablePtr();
        return child ? Value(child->deepCopyAt(depth + 1)) : v;
    });
    return t;
}

Ref<Table> Table::deepCopy() const {
    return deepCopyAt(0);
}

// Fills an empty table from keys and values in turn, pairs[2e] and pairs[2e + 1], which are moved
// out on success. When it returns false the pairs are as they were, so the caller can add them
// another way. Every pair counts as live, so no value may be nil.
bool Table::fillNamed(std::span<Value> pairs, const Table* like) {
    if (!arr_.empty() || !vals_.empty() || valuesTrue_) return false;
    if (like) like->ready();
    const size_t n = pairs.size() / 2;
    // The keys of a table of the same names, shared.
    if (like && like->keys_ && like->live_ == n && like->vals_.size() == n &&
        valuemem::shareable(like->keys_)) {
        const Value* keys = like->keys_->at();
        size_t same = 0;
        // The names have to match in order too, since entry e of the shared block will belong to
        // value e. The test above has ruled out removed entries in that block.
        while (same < n && sameKey(pairs[2 * same], keys[same]))
            ++same;
        if (same == n) {
            Slots<Value> vals;
            // Reserved while the pairs are still whole, so a failed allocation takes nothing from
            // them.
            vals.reserve(n);
            for (size_t e = 0; e < n; ++e)
                vals.push_back(std::move(pairs[2 * e + 1]));
            takeKeysOf(*like, ShareKeys::Always);
            vals_.swap(vals);
            live_ = static_cast<uint32_t>(n);
            return true;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Texts, and integers other than 1, which would start the array part: every key goes to
        // the hash part in its order.
        const Value& key = pairs[2 * i];
        if (!key.isString() && !(key.isInt() && key.load<int64_t>() != 1)) return false;
        // Where there will be no index, compare every pair of keys once, as the search would.
        for (size_t j = 0; n <= kLinearMax && j < i; ++j) {
            if (sameKey(key, pairs[2 * j])) return false;
        }
    }
    const size_t cap = n > kLinearMax ? indexSizeFor(n + 1) : 0;
    Slots<Value> vals;
    // Without an index, the values go into the block of keys.
    Keys* k = cap ? newKeysAndValues(n, cap, vals) : newKeys(n, 0, true);
    if (!cap) vals.useRoom(k->valueRoom(), n);
    int32_t* index = k->index();
    // Used only with an index; for a cap of 0 it wraps round and is not read.
    const size_t mask = cap - 1;
    for (size_t e = 0; e < n; ++e) {
        if (cap) {
            size_t i = keyHash(pairs[2 * e]) & mask;
            for (; index[i] != -1; i = (i + 1) & mask) {
                if (sameKey(k->at()[index[i]], pairs[2 * e])) {
                    // Two keys alike: the pairs go back as they were.
                    for (size_t m = 0; m < e; ++m) {
                        pairs[2 * m] = std::move(k->at()[m]);
                        pairs[2 * m + 1] = std::move(vals[m]);
                    }
                    releaseKeys(k);
                    return false;
                }
            }
            index[i] = static_cast<int32_t>(e);
        }
        ::new (static_cast<void*>(k->at() + e)) Value(std::move(pairs[2 * e]));
        // Raised with each key, so that releaseKeys() destroys exactly the keys made so far if a
        // duplicate turns up.
        ++k->size;
        vals.push_back(std::move(pairs[2 * e + 1]));
    }
    dropValuesInBlock();
    releaseKeys(std::exchange(keys_, k));
    vals_.swap(vals);
    valsInline_ = cap == 0;
    live_ = static_cast<uint32_t>(n);
    return true;
}

bool Table::fillRunAndNamed(std::span<Value> pairs) {
    if (!arr_.empty() || !vals_.empty() || valuesTrue_) return false;
    const size_t n = pairs.size() / 2;
    size_t run = 0;
    for (size_t m = 0; m < n; ++m) {
        const Value& key = pairs[2 * m];
        // The run's keys may have others between them but must come in rising order: 1, x, 2 gives
        // a run of 2. For 2, 1 the run is 1, and the key 2 is then refused below, as it would
        // continue the run.
        if (key.isInt() && key.load<int64_t>() == static_cast<int64_t>(run) + 1) ++run;
    }
    // With so few other members no index is needed, and comparing them pair by pair below stays
    // cheap.
    if (run == 0 || n - run > kLinearMax) return false;
    // Every other key is a text or an integer that neither the run holds nor would continue
    // (setting it would move it into the array part), and none stands twice.
    const int64_t after = static_cast<int64_t>(run) + 1;
    int64_t next = 1;
    for (size_t m = 0; m < n; ++m) {
        const Value& key = pairs[2 * m];
        if (key.isInt() && key.load<int64_t>() == next) {
            ++next;
            continue;
        }
        if (!key.isString() &&
            !(key.isInt() && (key.load<int64_t>() < 1 || key.load<int64_t>() > after)))
            return false;
        for (size_t j = 0; j < m; ++j) {
            if (sameKey(key, pairs[2 * j])) return false;
        }
    }
    // The run's values into the array part, the other members to the front of the pairs in
    // their order, and those into the hash part.
    Slots<Value> arr;
    arr.reserve(run);
    size_t others = 0;
    next = 1;
    for (size_t m = 0; m < n; ++m) {
        Value& key = pairs[2 * m];
        if (key.isInt() && key.load<int64_t>() == next) {
            ++next;
            arr.push_back(std::move(pairs[2 * m + 1]));
            key = Value();
            continue;
        }
        // others is never ahead of m, so this writes only to pairs already dealt with. From 1: a,
        // x: b, 2: c the array gets a, c and the front pair becomes x: b.
        if (others != m) {
            pairs[2 * others] = std::move(key);
            pairs[2 * others + 1] = std::move(pairs[2 * m + 1]);
        }
        ++others;
    }
    // The pairs have been moved about by now, so returning false would no longer hand them back
    // whole; a refusal can only be an error in the checks above.
    if (others > 0 && !fillNamed(pairs.first(2 * others)))
        throw std::logic_error("fillRunAndNamed: checked members refused");
    // Swapped in last, because fillNamed() refuses a table whose array part holds anything.
    arr_.swap(arr);
    return true;
}

Table::Iterator Table::begin() const {
    ready();
    return Iterator(this, 0);
}
Table::Iterator Table::end() const {
    // Without this a set with unmade values would have an empty vals_, and the end would fall
    // before its hash entries. The end counts holes and removed entries as well, matching the
    // position where skip() stops.
    ready();
    return Iterator(this, arr_.size() + vals_.size());
}

bool Table::fillKeysAsSet(const Table& from, ShareKeys share) {
    if (!arr_.empty() || !vals_.empty() || valuesTrue_) return false;
    Slots<Value> arr;
    arr.reserve(from.arr_.size());
    for (const Value& v : from.arr_)
        arr.push_back(v.isNil() ? Value() : Value(true));
    // A set of another lazy set's keys is lazy as well.
    takeKeysOf(from, share);
    arr_.swap(arr);
    holes_ = from.holes_;
    live_ = from.live_;
    // Marks the hash part's values as unmade, each standing for true, until makeTrueValues()
    // writes them. With no key entries there is nothing to make and the flag stays off.
    valuesTrue_ = keys_ && keys_->size > 0;
    return true;
}

Ref<Table> Table::keySetOf(const Table& from, const Table& more) {
    Ref<Table> t = makeRef<Table>();
    t->arr_.reserve(from.arr_.size());
    for (const Value& v : from.arr_)
        t->arr_.push_back(v.isNil() ? Value() : Value(true));
    t->holes_ = from.holes_;
    // Room for every key of both in the hash part, so that the keys of `more` go in without a
    // copy of the block or a new index.
    const size_t room = size_t{from.live_} + more.size();
    if (room > 0) {
        const size_t indexSize = room > kLinearMax ? indexSizeFor(room) : 0;
        Keys* k = newKeys(room, indexSize, true);
        t->keys_ = k;
        t->vals_.useRoom(k->valueRoom(), room);
        t->valsInline_ = true;
        const Keys* fk = from.keys_;
        const size_t entries = from.hashEntries();
        for (size_t e = 0; e < entries; ++e) {
            const Value& key = fk->at()[e];
            if (key.isNil()) continue;
            // Skips the search that set() would do: the keys of one table are distinct, and those
            // in its hash part do not belong in the array part copied above.
            appendKey(*k, indexSize, indexSize ? keyHash(key) : 0, Value(key));
            t->vals_.push_back(Value(true));
            ++t->live_;
        }
    }
    // The keys of `more` read in place: a set whose values are not made yet stays so.
    auto add = [&](const Value& key) {
        // Through set(), since a key may extend the array part: with 1 from the first table, a 2
        // from the hash part of `more` lands in arr_.
        if (!t->has(key)) t->set(key, Value(true));
    };
    for (size_t i = 0; i < more.arr_.size(); ++i) {
        if (!more.arr_[i].isNil()) add(Value(static_cast<int64_t>(i + 1)));
    }
    for (size_t e = 0, n = more.hashEntries(); e < n; ++e) {
        if (!more.keyAt(e).isNil()) add(more.keyAt(e));
    }
    return t;
}

// Const because lookups reach it: what the table holds stays the same, only its values get written
// out. A removed entry gets nil, which keeps the values in step with the keys.
void Table::makeTrueValues() const {
    Slots<Value> vals;
    vals.reserve(keys_->size);
    for (size_t e = 0; e < keys_->size; ++e)
        vals.push_back(keyAt(e).isNil() ? Value() : Value(true));
    vals_.swap(vals);
    valuesTrue_ = false;
}

// Moves on to the next position that holds something. Positions run through arr_ and then the hash
// entries: with two array slots, position 2 is hash entry 0. An array slot is empty when its value
// is nil, an entry when its key is.
void Table::Iterator::skip() {
    size_t total = t_->arr_.size() + t_->vals_.size();
    while (pos_ < total) {
        if (pos_ < t_->arr_.size()) {
            if (!t_->arr_[pos_].isNil()) return;
        } else if (!t_->keyAt(pos_ - t_->arr_.size()).isNil()) {
            return;
        }
        ++pos_;
    }
    pos_ = total;
}

// The pair is built for the occasion, because the array part stores no keys: position 0 gives key
// 1. Changing it does not change the table.
std::pair<Value, Value> Table::Iterator::operator*() const {
    if (pos_ < t_->arr_.size()) return {Value(static_cast<int64_t>(pos_ + 1)), t_->arr_[pos_]};
    const size_t e = pos_ - t_->arr_.size();
    return {t_->keyAt(e), t_->vals_[e]};
}
