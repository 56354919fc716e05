#pragma once
// ReplyOwner: who the callbacks of a server request belong to. A screen passes itself (a
// RefCounted object, held weakly) or a ReplyToken; once the owner is gone, a late reply runs
// none of its callbacks.

#include <memory>

#include "base/ref.h"

// An owner for callers that are not RefCounted: destroying or resetting the token drops the
// callbacks of every request made with it.
class ReplyToken {
public:
    ReplyToken() : alive_(std::make_shared<char>()) {}
    ReplyToken(const ReplyToken&) = delete;
    ReplyToken& operator=(const ReplyToken&) = delete;

    // Drops the callbacks of the requests made so far; later requests use a fresh token.
    void reset() { alive_ = std::make_shared<char>(); }

private:
    friend class ReplyOwner;
    std::shared_ptr<char> alive_;
};

class ReplyOwner {
public:
    // No owner: the callbacks always run.
    ReplyOwner() = default;
    // A null pointer counts as no owner.
    ReplyOwner(const RefCounted* owner)
        : kind_(owner ? Kind::Object : Kind::None), object_(owner) {}
    template <class T>
    ReplyOwner(const Ref<T>& owner) : ReplyOwner(static_cast<const RefCounted*>(owner.get())) {}
    ReplyOwner(const ReplyToken& token) : kind_(Kind::Token), token_(token.alive_) {}

    // True while the owner lives, and always without an owner.
    bool alive() const {
        switch (kind_) {
            case Kind::None:
                return true;
            case Kind::Object:
                return !object_.expired();
            case Kind::Token:
                return !token_.expired();
        }
        return false;
    }

    // A reference that keeps a RefCounted owner alive while its callback runs, so a callback that
    // closes its own screen finishes safely. Empty for other owners, and for an object that no
    // Ref holds (taking a first reference would destroy it on release).
    Ref<RefCounted> protect() const {
        RefCounted* target = object_.get();
        if (!target || target->refCount() == 0) return {};
        return Ref<RefCounted>(target);
    }

private:
    enum class Kind { None, Object, Token };
    Kind kind_ = Kind::None;
    WeakRef<RefCounted> object_;
    std::weak_ptr<char> token_;
};
