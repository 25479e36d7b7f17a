// signal: a list of listeners for one kind of event, added and removed by id.
// Removing a listener (or adding one) while the signal is being emitted is safe: a removed
// listener is not called again, a listener added during emission first runs on the next emit.
// Listeners are called in place: during an emission the list neither moves nor loses an
// entry (additions wait in a side list, removals only mark), so nothing is copied per event.
// A subscriber that may outlive the signal, or go before it, keeps the Connection of connect.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/connection.h"

namespace platform {

using ListenerId = std::uint64_t;  // 0 is never a listener

template <class Event>
class Signal {
 public:
  // Returns true when it reports the event as handled.
  using Listener = std::function<bool(const Event&)>;

  ListenerId add(Listener listener) {
    ListenerId id = nextId_++;
    (depth_ > 0 ? added_ : entries_).push_back({id, std::move(listener)});
    return id;
  }

  // The listener stays for as long as the connection lives (and the signal does).
  [[nodiscard]] Connection connect(Listener listener) {
    const ListenerId id = add(std::move(listener));
    return {lifetime_.token(), [this, id] { remove(id); }};
  }

  bool remove(ListenerId id) {
    for (auto* list : {&entries_, &added_}) {
      for (auto& entry : *list) {
        if (entry.id == id && entry.live) {
          entry.live = false;
          ++removed_;
          settle();
          return true;
        }
      }
    }
    return false;
  }

  void clear() {
    for (auto* list : {&entries_, &added_})
      for (auto& entry : *list)
        if (entry.live) {
          entry.live = false;
          ++removed_;
        }
    settle();
  }

  bool empty() const { return size() == 0; }
  std::size_t size() const { return entries_.size() + added_.size() - removed_; }

  // Calls every listener in the order they were added; true when any reported it handled.
  bool emit(const Event& event) { return dispatch(event, false); }

  // Calls listeners in order until one reports the event as handled.
  bool emitUntilHandled(const Event& event) { return dispatch(event, true); }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool live = true;
  };

  bool dispatch(const Event& event, bool stopWhenHandled) {
    ++depth_;
    bool handled = false;
    for (std::size_t i = 0, count = entries_.size(); i < count; ++i) {
      Entry& entry = entries_[i];
      if (!entry.live) continue;
      if (entry.listener(event)) {
        handled = true;
        if (stopWhenHandled) break;
      }
    }
    --depth_;
    settle();
    return handled;
  }

  // Outside any emission: drop removed entries and take in those added meanwhile.
  void settle() {
    if (depth_ > 0) return;
    if (removed_ > 0) {
      std::erase_if(entries_, [](const Entry& e) { return !e.live; });
      std::erase_if(added_, [](const Entry& e) { return !e.live; });
      removed_ = 0;
    }
    if (!added_.empty()) {
      for (auto& entry : added_) entries_.push_back(std::move(entry));
      added_.clear();
    }
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  std::size_t removed_ = 0;
  int depth_ = 0;
  ListenerId nextId_ = 1;
  SourceLifetime lifetime_;
};

}  // namespace platform
