#pragma once

#include <functional>
#include <utility>

// A field of the controller whose every write is announced, even when the
// value does not change, so views re-read the state. An optional observer
// runs right after the new value is stored and sees the old one.
template <typename T>
class Published {
  public:
    using Observer = std::function<void(const T& old)>;

    Published(std::function<void()> announce, T initial, Observer observer = {})
        : value_(std::move(initial)), announce_(std::move(announce)), observer_(std::move(observer)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    Published& operator=(T value) {
        T old = std::exchange(value_, std::move(value));
        finish(old);
        return *this;
    }
    // In-place change: `change` gets the value to edit; one announcement follows.
    template <typename F>
    void modify(F&& change) {
        T old = value_;
        change(value_);
        finish(old);
    }

    const T& operator()() const { return value_; }
    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

  private:
    void finish(const T& old) {
        announce_();
        if (observer_) observer_(old);
    }

    T value_;
    std::function<void()> announce_;
    Observer observer_;
};
