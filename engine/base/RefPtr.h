#pragma once
// Owning handle to a Ref-counted object. A new object starts at count 0,
// so the first RefPtr that holds it becomes its owner.
#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <typename U>
    RefPtr(RefPtr<U>&& o) noexcept : ptr_(o.detach()) {}
    ~RefPtr() { reset(); }

    // Copy and swap: assigning a pointer to itself takes the copy first.
    RefPtr& operator=(const RefPtr& o) { RefPtr(o).swap(*this); return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    RefPtr& operator=(RefPtr&& o) noexcept { RefPtr(std::move(o)).swap(*this); return *this; }
    template <typename U>
    RefPtr& operator=(const RefPtr<U>& o) { RefPtr(o).swap(*this); return *this; }
    template <typename U>
    RefPtr& operator=(RefPtr<U>&& o) { RefPtr(std::move(o)).swap(*this); return *this; }
    RefPtr& operator=(T* p) { RefPtr(p).swap(*this); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    void reset() {
        T* old = ptr_;
        ptr_ = nullptr;
        if (old) old->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }
    // Gives up ownership without releasing; for moves between pointer types.
    T* detach() { T* p = ptr_; ptr_ = nullptr; return p; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};

// Allocates T, runs its init step with args and answers null when it fails.
template <typename T, typename... Args>
RefPtr<T> makeInitialized(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

}  // namespace engine
