#pragma once
// The reuse of a unit's per-tick function objects (its state function, its move and height
// functions): a slot's object that nobody else holds when it leaves the slot is emptied and kept,
// and the slot's next function goes into it instead of a new allocation. An object still held
// (by the run that is calling it) is left to that holder; the run offers it again when it ends.

#include <array>
#include <cstddef>

#include "base/ref.h"

namespace battle {

// Keeps fn's object when fn is its only holder and a spare place is free. The objects are made
// mutable (makeRef<F>) and only the slots see them const, so the cast is sound.
template <class F, size_t N>
void offerSpare(const Ref<const F>& fn, std::array<Ref<F>, N>& spares) {
    if (!fn || fn->refCount() != 1) return;
    for (Ref<F>& spare : spares) {
        if (spare) continue;
        F* object = const_cast<F*>(fn.get());
        object->fn = nullptr;  // its captures go now, as they would with the object
        spare = Ref<F>(object);
        return;
    }
}

// A kept object for the caller to fill, or null.
template <class F, size_t N>
Ref<F> takeSpare(std::array<Ref<F>, N>& spares) {
    for (Ref<F>& spare : spares)
        if (spare) return std::move(spare);
    return nullptr;
}

}  // namespace battle
