#pragma once
// Digests of a battle: a canonical text of values and of the scene's state at a tick, the same
// state as binary fields, and a 64-bit FNV-1a hash over such texts and fields. Two runs of the
// same battle give the same digest; a run that simulates anything differently (a unit state, a
// view call, an argument) gives another.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

// Integers in full, reals with 17 significant digits, strings JSON-quoted, tables as {k=v,...} in
// the table's own walk order (which is deterministic), anything else by its kind. Tables nested
// deeper than 32 levels are written as "{...}".
std::string canonicalText(const Value& v);

// The tick line of a scene: "tick=<n> time=<scene tick>", the mode's "round=<round> gate=<state>
// fight=<1 once units may attack, else 0> left=<ms of the round left>" and every unit of both
// maps in walk order as "id:faction,x,y,height,hp,mp,state".
std::string sceneStateText(const Scene& scene, int64_t tickNumber);

class Digest {
public:
    // The bytes of the text, then a separator.
    void add(std::string_view text);
    // One 64-bit word at a step: integers as two's complement, doubles by their bits.
    void addWord(uint64_t word) {
        h_ ^= word;
        h_ *= kPrime;
    }
    void addInt(int64_t v) { addWord(static_cast<uint64_t>(v)); }
    void addDouble(double v) { addWord(std::bit_cast<uint64_t>(v)); }
    // A text of the state: its length, then its bytes eight to a word.
    void addWords(std::string_view text) {
        addWord(text.size());
        for (size_t i = 0; i < text.size(); i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
            addWord(word);
        }
    }
    uint64_t value() const { return h_; }
    // 16 lower-case hexadecimal digits.
    std::string hex() const;

private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h_ = 14695981039346656037ull;
};

// The fields of the tick line, in its order, into the digest as words: the tick number and the
// scene clock; the mode's round, state, fight flag and time left (when it has a mode); then each
// unit of both maps in walk order: id, faction, x, y, height, hp, mp and state (its number in
// BehaviorState, 255 for none). No text is formatted.
void addSceneState(Digest& digest, const Scene& scene, int64_t tickNumber);

}  // namespace battle
