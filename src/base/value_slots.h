#pragma once
// SlotVector: the growable arrays inside a table, in Value memory (base/value_arena.h).
//
// A pointer and two 32-bit counts, 16 bytes where std::vector takes 24: a table holds two, and
// a large reply or the design-table store holds millions of tables. The elements are moved when
// the array grows, so it suits types whose moves do not throw (Value).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/value_arena.h"

namespace valuemem {

template <class T>
class SlotVector {
    static_assert(std::is_nothrow_move_constructible_v<T>);

public:
    SlotVector() noexcept = default;
    SlotVector(const SlotVector& other) {
        reserve(other.size_);
        std::uninitialized_copy(other.begin(), other.end(), data_);
        size_ = other.size_;
    }
    SlotVector(SlotVector&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    SlotVector& operator=(const SlotVector& other) {
        if (this != &other) {
            SlotVector copy(other);
            swap(copy);
        }
        return *this;
    }
    SlotVector& operator=(SlotVector&& other) noexcept {
        SlotVector moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~SlotVector() {
        std::destroy(begin(), end());
        release(data_);
    }

    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }

    T& operator[](size_t i) noexcept { return data_[i]; }
    const T& operator[](size_t i) const noexcept { return data_[i]; }
    T& back() noexcept { return data_[size_ - 1]; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }

    void reserve(size_t n) {
        if (n <= capacity_) return;
        if (n > UINT32_MAX) throw std::length_error("table too large");
        T* grown = static_cast<T*>(allocate(n * sizeof(T)));
        std::uninitialized_move(begin(), end(), grown);
        std::destroy(begin(), end());
        release(data_);
        data_ = grown;
        capacity_ = static_cast<uint32_t>(n);
    }
    template <class... A>
    void emplace_back(A&&... args) {
        if (size_ == capacity_) {
            // The new element may refer into this array: it is made before the array moves.
            T made(std::forward<A>(args)...);
            reserve(capacity_ == 0 ? 1 : size_t{capacity_} * 2);
            ::new (static_cast<void*>(data_ + size_)) T(std::move(made));
        } else {
            ::new (static_cast<void*>(data_ + size_)) T(std::forward<A>(args)...);
        }
        ++size_;
    }
    // Appends n elements moved in as their bytes, for a type whose objects hold no pointer into
    // themselves: the originals are left to be forgotten, never destroyed.
    void appendBytes(const T* from, size_t n) {
        reserve(size_t{size_} + n);
        std::memcpy(static_cast<void*>(data_ + size_), static_cast<const void*>(from),
                    n * sizeof(T));
        size_ += static_cast<uint32_t>(n);
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    void pop_back() noexcept {
        --size_;
        std::destroy_at(data_ + size_);
    }
    // Removes every element and keeps the room.
    void clear() noexcept {
        std::destroy(begin(), end());
        size_ = 0;
    }
    // n copies of v in place of the elements.
    void assign(size_t n, const T& v) {
        clear();
        reserve(n);
        std::uninitialized_fill_n(data_, n, v);
        size_ = static_cast<uint32_t>(n);
    }
    // Room that the vector does not own, for a vector without room of its own: it is never
    // released by the vector, and the caller keeps the elements within `capacity` (reserve and
    // growth would release it). dropBorrowedRoom ends it.
    void useRoom(T* room, size_t capacity) noexcept {
        data_ = room;
        size_ = 0;
        capacity_ = static_cast<uint32_t>(capacity);
    }
    // The elements moved into other room of `capacity` that the vector does not own; the old
    // room, which it does not own either, is left as it is.
    void moveToRoom(T* room, size_t capacity) noexcept {
        std::uninitialized_move(begin(), end(), room);
        std::destroy(begin(), end());
        data_ = room;
        capacity_ = static_cast<uint32_t>(capacity);
    }
    // Destroys the elements and forgets room taken by useRoom, without releasing it.
    void dropBorrowedRoom() noexcept {
        std::destroy(begin(), end());
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }
    void swap(SlotVector& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace valuemem
