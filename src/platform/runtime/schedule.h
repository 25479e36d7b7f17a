// schedule: the entries timers and tweens keep, by id: paused, resumed and cancelled alike.
// Entries that finish or are cancelled while the schedule's calls run keep their addresses
// until the run ends (a listener may cancel itself or what runs after it); then they go.
// An entry has an `id`, `paused`, `finished`, `pausedAtMs` and `resumeAfter(pausedMs)`.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

template <class Entry>
class Schedule {
 public:
  using Id = decltype(Entry::id);

  Id add(std::unique_ptr<Entry> entry) {
    entry->id = nextId_++;
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
  }
  Entry& last() const { return *entries_.back(); }

  // Null for an unknown or finished entry.
  Entry* find(Id id) const {
    for (const auto& entry : entries_)
      if (entry->id == id) return entry->finished ? nullptr : entry.get();
    return nullptr;
  }
  bool cancel(Id id) {
    Entry* entry = find(id);
    if (!entry) return false;
    entry->finished = true;
    compact();
    return true;
  }
  bool pause(Id id, double nowMs) {
    Entry* entry = find(id);
    if (!entry || entry->paused) return false;
    entry->paused = true;
    entry->pausedAtMs = nowMs;
    return true;
  }
  bool resume(Id id, double nowMs) {
    Entry* entry = find(id);
    if (!entry || !entry->paused) return false;
    entry->paused = false;
    entry->resumeAfter(nowMs - entry->pausedAtMs);
    return true;
  }
  bool isPaused(Id id) const {
    const Entry* entry = find(id);
    return entry && entry->paused;
  }
  void cancelAll() {
    for (auto& entry : entries_) entry->finished = true;
    compact();
  }
  std::size_t size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
  }

  // Between these the entries stay where they are, finished or not.
  void beginRun() { ++running_; }
  void endRun() {
    --running_;
    compact();
  }
  std::size_t count() const { return entries_.size(); }
  Entry& operator[](std::size_t index) const { return *entries_[index]; }

 private:
  void compact() {
    if (running_ > 0) return;
    std::erase_if(entries_, [](const auto& entry) { return entry->finished; });
  }

  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses while calls run
  Id nextId_ = 1;
  int running_ = 0;
};

}  // namespace platform
