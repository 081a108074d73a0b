#pragma once
// A per-thread slot through which `window::open_embedded` hands the editor state to the window's
// builder, which must run on the same thread.

#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>

namespace skeinframe::window {

/// One owned value of any type, or none; taken back by its type.
class HandoffSlot {
public:
    /// Puts a value in, dropping what was there.
    template <class T>
    void put(T value) {
        value_ = std::make_unique<Held<T>>(std::move(value));
    }
    bool empty() const noexcept { return value_ == nullptr; }
    /// Takes the value out; none when the slot is empty or holds another type, which is then
    /// dropped all the same.
    template <class T>
    std::optional<T> take() {
        std::unique_ptr<Box> box = std::move(value_);
        if (!box || box->type() != typeid(T)) return std::nullopt;
        return std::move(static_cast<Held<T>&>(*box).value);
    }
    /// Drops whatever is there.
    void clear() noexcept { value_.reset(); }

private:
    struct Box {
        virtual ~Box() = default;
        virtual const std::type_info& type() const noexcept = 0;
    };
    template <class T>
    struct Held final : Box {
        explicit Held(T v) : value(std::move(v)) {}
        const std::type_info& type() const noexcept override { return typeid(T); }
        T value;
    };
    std::unique_ptr<Box> value_;
};

/// The slot of the calling thread.
inline thread_local HandoffSlot HANDOFF;

}  // namespace skeinframe::window
