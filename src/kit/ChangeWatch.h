#pragma once

#include <optional>
#include <utility>

// Remembers the value a view saw last. The first look only records it, so a
// change handler never fires when the view is first shown.
template <typename T>
class ChangeWatch {
  public:
    // True when `now` differs from the value seen last; `before` gets that value.
    bool changed(const T& now, T* before = nullptr) {
        if (!seen_) {
            seen_ = now;
            return false;
        }
        if (*seen_ == now) return false;
        T old = std::exchange(*seen_, now);
        if (before) *before = std::move(old);
        return true;
    }

  private:
    std::optional<T> seen_;
};
