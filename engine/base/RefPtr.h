#pragma once
// Owning handle to a Ref-counted object. A new object starts at count 0,
// so the first RefPtr that holds it becomes its owner. A raw pointer never
// turns into an owner or out of one silently: retained(p) takes a share,
// get() lends the object without one.
#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class RefPtr;

// Takes a share of p (its first owner when p is fresh from new).
template <typename T>
RefPtr<T> retained(T* p);

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <typename U>
    RefPtr(RefPtr<U>&& o) noexcept : ptr_(o.detach()) {}
    ~RefPtr() { reset(); }

    // Copy and swap: assigning a pointer to itself takes the copy first.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    template <typename U>
    RefPtr& operator=(const RefPtr<U>& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    template <typename U>
    RefPtr& operator=(RefPtr<U>&& o) {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        T* old = ptr_;
        ptr_ = nullptr;
        if (old) old->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }
    // Gives up ownership without releasing; for moves between pointer types.
    T* detach() {
        T* p = ptr_;
        ptr_ = nullptr;
        return p;
    }

    // Borrows: the object lives only as long as some owner keeps it.
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    template <typename U>
    bool operator==(const RefPtr<U>& o) const {
        return ptr_ == o.get();
    }
    template <typename U>
    bool operator==(const U* p) const {
        return ptr_ == p;
    }
    bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }

private:
    explicit RefPtr(T* p) : ptr_(p) {
        if (ptr_) ptr_->retain();
    }
    template <typename U>
    friend RefPtr<U> retained(U* p);
    template <typename U>
    friend class RefPtr;

    T* ptr_ = nullptr;
};

template <typename T>
RefPtr<T> retained(T* p) {
    return RefPtr<T>(p);
}

// Allocates T, runs its init step with args and answers null when it fails.
template <typename T, typename... Args>
RefPtr<T> makeInitialized(Args&&... args) {
    RefPtr<T> obj = retained(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

}  // namespace engine
