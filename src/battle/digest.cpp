/*
 * Renders battle state in two forms: text that can be read and compared, and words folded straight
 * into a hash. canonicalText walks a value recursively through appendText. sceneStateText and
 * addSceneState visit the same fields in the same order, the mode when there is one and then
 * faction 1 before faction 2, so a field changed in one has to change in the other for both to
 * describe the same state. The hash depends on order: swapping two fields or the two sides changes
 * every digest.
 */
#include "battle/digest.h"

#include <fmt/format.h>

#include "base/json.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

// Also what ends the recursion on a table that contains itself. The outermost table is at depth 0,
// so values that differ only inside a table at depth 32 give the same text.
constexpr int kMaxDepth = 32;

// 17 significant digits tell any two different finite doubles apart: 0.1 becomes
// 0.10000000000000001. A whole real has no decimal point, so real 2.0 and integer 2 both read "2".
void appendNumber(std::string& out, double d) {
    out += fmt::format("{:.17g}", d);
}

void appendText(std::string& out, const Value& v, int depth) {
    switch (v.kind()) {
        case ValueKind::Nil:
            out += "nil";
            return;
        case ValueKind::Boolean:
            out += v.asBool() ? "true" : "false";
            return;
        case ValueKind::Integer:
            out += std::to_string(v.asInt());
            return;
        case ValueKind::Real:
            appendNumber(out, v.asNumber());
            return;
        case ValueKind::String:
            // The quotes keep the string "1" apart from the number 1, and braces or commas inside
            // a string apart from the table's own.
            out += jsonEncode(v);
            return;
        case ValueKind::Table: {
            if (depth >= kMaxDepth) {
                out += "{...}";
                return;
            }
            out += "{";
            bool first = true;
            v.asTable().forEach([&](const Value& k, const Value& e) {
                if (!first) out += ",";
                first = false;
                appendText(out, k, depth + 1);
                out += "=";
                appendText(out, e, depth + 1);
            });
            out += "}";
            return;
        }
        // Only the kind is written, with no address or identity that could differ between two
        // runs; two different functions therefore read the same.
        case ValueKind::Object:
        case ValueKind::Function:
            out += "<";
            out += v.kindName();
            out += ">";
            return;
    }
}

}  // namespace

std::string canonicalText(const Value& v) {
    std::string out;
    appendText(out, v, 0);
    return out;
}

std::string sceneStateText(const Scene& scene, int64_t tickNumber) {
    std::string out = fmt::format("tick={} time={:.17g}", tickNumber, scene.tick);
    if (const Gate* gate = scene.gate.get())
        out += fmt::format(" round={} gate={} fight={} left={:.17g}", gate->curRound, gate->state,
                           gate->gateRoundFightBegin ? 1 : 0, gate->battleLeftTime);
    for (int faction : {1, 2}) {
        const IdMap<ObjectModel>& map = scene.getHerosMap(faction);
        for (int64_t id : map.keys()) {
            const ObjectModel* u = map.find(id);
            if (!u) continue;
            out += fmt::format(" {}:{},{:.17g},{:.17g},{:.17g},{:.17g},{:.17g},{}", id,
                               u->identity.faction, u->motion.curPos.x, u->motion.curPos.y,
                               u->motion.curHeight, u->hpNow(), u->mpNow(),
                               stateName(u->behaviour.curState));
        }
    }
    return out;
}

namespace {

// A side's units into the digest, in the map's order. The digest comes and goes by value, so that
// it stays in a register.
[[gnu::always_inline]] inline Digest addUnits(Digest digest, const IdMap<ObjectModel>& units) {
    units.forEach([&](int64_t id, const ObjectModel* u) {
        if (!u) return;
        digest.addWordThenSmall(static_cast<uint64_t>(id),
                                static_cast<uint64_t>(u->identity.faction));
        digest.addDouble(u->motion.curPos.x);
        // The combined calls give the same hash as one addWord per field and only save multiplies.
        // A height of -0.0 has a nonzero bit pattern, so it takes the longer path and hashes
        // differently from 0.0.
        digest.addWordThenMostlyZero(std::bit_cast<uint64_t>(u->motion.curPos.y),
                                     std::bit_cast<uint64_t>(u->motion.curHeight));
        const auto& state = u->behaviour.curState;
        digest.addWordThenMostlyZeroThenSmall(std::bit_cast<uint64_t>(u->hpNow()),
                                              std::bit_cast<uint64_t>(u->mpNow()),
                                              state ? static_cast<uint64_t>(*state) : 255);
    });
    return digest;
}

}  // namespace

void addSceneState(Digest& into, const Scene& scene, int64_t tickNumber) {
    // Hashed in a local copy, which stays in a register: the words read from the units could
    // otherwise alias the caller's digest, which would be stored and read back at every word.
    Digest digest = into;
    digest.addInt(tickNumber);
    digest.addDouble(scene.tick);
    if (const Gate* gate = scene.gate.get()) {
        digest.addInt(gate->curRound);
        digest.addWords(gate->state);
        digest.addInt(gate->gateRoundFightBegin ? 1 : 0);
        digest.addDouble(gate->battleLeftTime);
    }
    digest = addUnits(digest, scene.getHerosMap(1));
    digest = addUnits(digest, scene.getHerosMap(2));
    into = digest;
}

void Digest::add(std::string_view text) {
    // The bytes are read as unsigned: a signed char of 0xE9 would be sign-extended and flip the
    // upper 56 bits of the hash as well.
    for (unsigned char c : text) {
        h_ ^= c;
        h_ *= kPrime;
    }
    // A separator, so that "ab"+"c" and "a"+"bc" differ.
    h_ ^= 0xff;
    h_ *= kPrime;
}

std::string Digest::hex() const {
    // Padded with zeros, so a hash with leading zero digits keeps its full width: 0x1a gives
    // 000000000000001a.
    return fmt::format("{:016x}", h_);
}

}  // namespace battle
