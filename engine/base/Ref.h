#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace engine {

// Base of every reference-counted engine object. Objects are created through
// RefPtr and die when the last RefPtr lets go of them. The count is atomic so
// that a loading thread may hold a texture or a frame; everything else about
// engine objects is main-thread only.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept {
        if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int referenceCount() const noexcept { return references_.load(std::memory_order_relaxed); }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    mutable std::atomic<int> references_{0};
};

// An owning pointer to a Ref.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() {
        if (p_)
            p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

  private:
    T* p_ = nullptr;
};

// Creates a reference-counted object.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Keeps a raw pointer's object alive for a scope.
template <class T>
RefPtr<T> retained(T* p) {
    return RefPtr<T>(p);
}

}  // namespace engine
