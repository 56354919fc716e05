#pragma once
// ConstMap: a fixed table of key-value pairs for the constant tables, looked up at compile time
// by code (`game::SHOP_ID["junTuan"]`) and at run time by data (`find`, `keyOf`).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace def {

template <class K, class V>
struct Entry {
    K key;
    V value;
};

template <class K, class V, size_t N>
struct ConstMap {
    std::array<Entry<K, V>, N> entries;

    // Compile-time lookup: a key that is not in the table does not compile.
    consteval V operator[](K key) const {
        for (const auto& e : entries) {
            if (e.key == key) return e.value;
        }
        throw "key not in the table";
    }

    constexpr std::optional<V> find(K key) const {
        for (const auto& e : entries) {
            if (e.key == key) return e.value;
        }
        return std::nullopt;
    }
    constexpr bool contains(K key) const { return find(key).has_value(); }

    // The reverse lookup: the key of the first entry holding the value.
    constexpr std::optional<K> keyOf(V value) const {
        for (const auto& e : entries) {
            if (e.value == value) return e.key;
        }
        return std::nullopt;
    }

    static constexpr size_t size() { return N; }
    constexpr auto begin() const { return entries.begin(); }
    constexpr auto end() const { return entries.end(); }
};

// Deduces N from a braced list: `makeMap<std::string_view, int64_t>({{"a", 1}, {"b", 2}})`.
template <class K, class V, size_t N>
constexpr ConstMap<K, V, N> makeMap(const Entry<K, V> (&list)[N]) {
    ConstMap<K, V, N> m{};
    for (size_t i = 0; i < N; ++i)
        m.entries[i] = list[i];
    return m;
}

// Vocabularies of the client: a name to a number.
template <size_t N>
using NameIds = ConstMap<std::string_view, int64_t, N>;

template <size_t N>
constexpr NameIds<N> nameIds(const Entry<std::string_view, int64_t> (&list)[N]) {
    return makeMap(list);
}

// Names to texts (message names, sound files ...).
template <size_t N>
using NameTexts = ConstMap<std::string_view, std::string_view, N>;

template <size_t N>
constexpr NameTexts<N> nameTexts(const Entry<std::string_view, std::string_view> (&list)[N]) {
    return makeMap(list);
}

// The reverse table, value to key (the values must be unique).
template <class K, class V, size_t N>
constexpr ConstMap<V, K, N> reverse(const ConstMap<K, V, N>& m) {
    ConstMap<V, K, N> r{};
    for (size_t i = 0; i < N; ++i)
        r.entries[i] = {m.entries[i].value, m.entries[i].key};
    return r;
}

// True when no key repeats (checked with static_assert on every table).
template <class K, class V, size_t N>
constexpr bool uniqueKeys(const ConstMap<K, V, N>& m) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = i + 1; j < N; ++j) {
            if (m.entries[i].key == m.entries[j].key) return false;
        }
    }
    return true;
}

}  // namespace def
