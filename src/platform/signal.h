// signal: a list of listeners for one kind of event, added and removed by id.
// Removing a listener (or adding one) while the signal is being emitted is safe: a removed
// listener is not called again, a listener added during emission first runs on the next emit.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using ListenerId = std::uint64_t;  // 0 is never a listener

template <class Event>
class Signal {
 public:
  // Returns true when it reports the event as handled.
  using Listener = std::function<bool(const Event&)>;

  ListenerId add(Listener listener) {
    ListenerId id = nextId_++;
    entries_.push_back({id, std::move(listener)});
    return id;
  }

  bool remove(ListenerId id) {
    for (auto& entry : entries_) {
      if (entry.id == id && entry.listener) {
        entry.listener = nullptr;  // compacted when no emission is running
        ++removed_;
        compact();
        return true;
      }
    }
    return false;
  }

  void clear() {
    for (auto& entry : entries_) entry.listener = nullptr;
    removed_ = entries_.size();
    compact();
  }

  bool empty() const { return entries_.size() == removed_; }
  std::size_t size() const { return entries_.size() - removed_; }

  // Calls every listener in the order they were added; true when any reported it handled.
  bool emit(const Event& event) { return dispatch(event, false); }

  // Calls listeners in order until one reports the event as handled.
  bool emitUntilHandled(const Event& event) { return dispatch(event, true); }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };

  bool dispatch(const Event& event, bool stopWhenHandled) {
    ++depth_;
    bool handled = false;
    const std::size_t count = entries_.size();  // listeners added now wait for the next emit
    for (std::size_t i = 0; i < count; ++i) {
      if (!entries_[i].listener) continue;
      Listener listener = entries_[i].listener;  // the entry may be removed while it runs
      if (listener(event)) {
        handled = true;
        if (stopWhenHandled) break;
      }
    }
    --depth_;
    compact();
    return handled;
  }

  void compact() {
    if (depth_ > 0 || removed_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
    removed_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t removed_ = 0;
  int depth_ = 0;
  ListenerId nextId_ = 1;
};

}  // namespace platform
