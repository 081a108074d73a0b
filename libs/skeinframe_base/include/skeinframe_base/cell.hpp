#pragma once
// Single-threaded shared ownership with run-time borrow checks.
//
// Shared<T> is a reference-counted handle to a value that may be borrowed many times
// for reading or once for writing. A conflicting borrow is refused at once: try_borrow*
// answer nothing ("busy"), borrow* stop the program. Nothing ever waits.
// Main-thread only: the counts are plain integers.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace detail {
/// Borrow count of one cell: > 0 readers, -1 one writer, 0 free.
struct BorrowState {
    int count = 0;
};
template <class T>
struct CellBox {
    BorrowState state;
    T value;
    template <class... A>
    explicit CellBox(A&&... a) : value(std::forward<A>(a)...) {}
};
/// A cell around a value that was made elsewhere (an interface's implementation).
template <class T>
struct AdoptedBox {
    BorrowState state;
    std::unique_ptr<T> value;
};
}  // namespace detail

template <class T>
class Weak;

/// A shared borrow; released when dropped.
template <class T>
class Ref {
public:
    Ref(Ref&& o) noexcept : keep_(std::move(o.keep_)), state_(std::exchange(o.state_, nullptr)) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref& operator=(Ref&&) = delete;
    ~Ref() {
        if (state_) --state_->count;
    }
    const T& operator*() const { return *keep_; }
    const T* operator->() const { return keep_.get(); }
    const T* get() const { return keep_.get(); }

private:
    template <class>
    friend class Shared;
    Ref(std::shared_ptr<T> keep, detail::BorrowState* s) : keep_(std::move(keep)), state_(s) { ++state_->count; }
    std::shared_ptr<T> keep_;
    detail::BorrowState* state_;
};

/// The one exclusive borrow; released when dropped.
template <class T>
class RefMut {
public:
    RefMut(RefMut&& o) noexcept : keep_(std::move(o.keep_)), state_(std::exchange(o.state_, nullptr)) {}
    RefMut(const RefMut&) = delete;
    RefMut& operator=(const RefMut&) = delete;
    RefMut& operator=(RefMut&&) = delete;
    ~RefMut() {
        if (state_) state_->count = 0;
    }
    T& operator*() const { return *keep_; }
    T* operator->() const { return keep_.get(); }
    T* get() const { return keep_.get(); }

private:
    template <class>
    friend class Shared;
    RefMut(std::shared_ptr<T> keep, detail::BorrowState* s) : keep_(std::move(keep)), state_(s) { state_->count = -1; }
    std::shared_ptr<T> keep_;
    detail::BorrowState* state_;
};

/// A reference-counted, borrow-checked handle. Copies share the value.
template <class T>
class Shared {
public:
    /// Makes a new cell holding T(args...).
    template <class... A>
    static Shared make(A&&... args) {
        auto box = std::make_shared<detail::CellBox<T>>(std::forward<A>(args)...);
        return Shared(std::shared_ptr<T>(box, &box->value), &box->state);
    }

    /// A new cell around an owned value, which may be an implementation of the interface T; a
    /// null pointer is a program fault.
    static Shared adopt(std::unique_ptr<T> owned) {
        if (!owned) fatal("a shared cell needs a value");
        auto box = std::make_shared<detail::AdoptedBox<T>>();
        box->value = std::move(owned);
        T* value = box->value.get();
        detail::BorrowState* state = &box->state;
        return Shared(std::shared_ptr<T>(std::move(box), value), state);
    }

    /// The same cell seen as a base class (for interfaces held by the framework).
    template <class U>
    requires std::is_convertible_v<U*, T*> Shared(const Shared<U>& o) : ptr_(o.ptr_), state_(o.state_) {}

    std::optional<Ref<T>> try_borrow() const {
        if (state_->count < 0) return std::nullopt;
        return Ref<T>(ptr_, state_);
    }
    std::optional<RefMut<T>> try_borrow_mut() const {
        if (state_->count != 0) return std::nullopt;
        return RefMut<T>(ptr_, state_);
    }
    /// Shared borrow; a held exclusive borrow is a program fault.
    Ref<T> borrow() const {
        if (state_->count < 0) fatal("already mutably borrowed");
        return Ref<T>(ptr_, state_);
    }
    /// Exclusive borrow; any other held borrow is a program fault.
    RefMut<T> borrow_mut() const {
        if (state_->count != 0) fatal("already borrowed");
        return RefMut<T>(ptr_, state_);
    }
    /// True while any borrow is held.
    bool is_borrowed() const { return state_->count != 0; }

    Weak<T> downgrade() const;
    /// Identity comparison: the very same cell.
    bool same(const Shared& o) const { return ptr_ == o.ptr_; }
    long use_count() const { return ptr_.use_count(); }

private:
    template <class>
    friend class Shared;
    template <class>
    friend class Weak;
    Shared(std::shared_ptr<T> p, detail::BorrowState* s) : ptr_(std::move(p)), state_(s) {}
    std::shared_ptr<T> ptr_;
    detail::BorrowState* state_;  // lives in the same allocation as the value
};

/// A non-owning handle; upgrade answers nothing once the value is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    std::optional<Shared<T>> upgrade() const {
        auto p = ptr_.lock();
        if (!p) return std::nullopt;
        return Shared<T>(std::move(p), state_);
    }

private:
    template <class>
    friend class Shared;
    Weak(std::weak_ptr<T> p, detail::BorrowState* s) : ptr_(std::move(p)), state_(s) {}
    std::weak_ptr<T> ptr_;
    detail::BorrowState* state_ = nullptr;
};

template <class T>
Weak<T> Shared<T>::downgrade() const {
    return Weak<T>(ptr_, state_);
}

}  // namespace skeinframe
