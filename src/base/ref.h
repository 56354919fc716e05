#pragma once
// Intrusive reference counting: RefCounted objects, owning Ref<T> and non-owning WeakRef<T>.
//
// Model: an object derived from RefCounted is created with makeRef<T>() and lives while a Ref
// holds it. A WeakRef refers to it through a small shared link that the object clears when it
// dies, so a WeakRef to a released object reads empty instead of dangling. Everything is
// single-threaded: counts are plain integers.

#include <cstddef>
#include <functional>
#include <utility>

class RefCounted;
class ScriptObject;

namespace detail {

// The link a WeakRef holds; it outlives its target and reads null once the target is gone.
struct WeakLink {
    RefCounted* target = nullptr;
    int count = 0;
    void retain() noexcept { ++count; }
    void release() noexcept {
        if (--count == 0) destroy();
    }
    // NOTE: out of line, because g++ 12 at -O3 takes two WeakRefs sharing one link, released one
    // after the other, for a use after free once it sees the delete.
    void destroy() noexcept;
};

}  // namespace detail

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) noexcept {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }
    virtual ~RefCounted();

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) destroy();
    }
    int refCount() const noexcept { return refCount_; }

    // The object as a ScriptObject, or null: a virtual call, cheaper than a dynamic_cast on the
    // hot path of formula evaluation.
    virtual ScriptObject* asScriptObject() noexcept { return nullptr; }

    // The weak link, created on first use.
    detail::WeakLink* weakLink() const;

private:
    void destroy() const noexcept;

    mutable int refCount_ = 0;
    mutable detail::WeakLink* weakLink_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : ptr_(p) {
        if (ptr_) ptr_->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
    noexcept : Ref(static_cast<T*>(other.get())) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept : ptr_(other.leak()) {}
    ~Ref() {
        if (ptr_) ptr_->release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(ptr_, other.ptr_); }

    // Gives up ownership without releasing.
    T* leak() noexcept { return std::exchange(ptr_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.ptr_ == nullptr; }

private:
    T* ptr_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Casts a Ref to a derived type; empty when the object is not of that type.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(const T* p) { reset(p); }
    WeakRef(const Ref<T>& r) { reset(r.get()); }
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakRef(const Ref<U>& r) {
        reset(static_cast<T*>(r.get()));
    }
    WeakRef(const WeakRef& other) noexcept : link_(other.link_), cached_(other.cached_) {
        if (link_) link_->retain();
    }
    WeakRef(WeakRef&& other) noexcept
        : link_(std::exchange(other.link_, nullptr)), cached_(other.cached_) {}
    ~WeakRef() {
        if (link_) link_->release();
    }
    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(link_, other.link_);
        std::swap(cached_, other.cached_);
        return *this;
    }

    // The target, or null once it has been released.
    T* get() const noexcept { return (link_ && link_->target) ? cached_ : nullptr; }
    Ref<T> lock() const { return Ref<T>(get()); }
    bool expired() const noexcept { return get() == nullptr; }
    explicit operator bool() const noexcept { return get() != nullptr; }
    T* operator->() const noexcept { return get(); }

private:
    void reset(const T* p) {
        if (!p) return;
        link_ = p->weakLink();
        link_->retain();
        cached_ = const_cast<T*>(p);
    }

    detail::WeakLink* link_ = nullptr;
    T* cached_ = nullptr;
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
