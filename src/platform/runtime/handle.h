// handle: generation-checked, non-owning references.
// An owner registers an object in a SlotRegistry and hands out Handle<T>; when the object is
// unregistered its slot's generation moves on, so every handle to it resolves to nullptr
// instead of dangling. Slots are reused, generations never repeat within a run.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

template <class T>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation: a default handle is null

  bool isNull() const { return generation == 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

template <class T>
class SlotRegistry {
 public:
  Handle<T> add(T* object) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    slot.generation = nextGeneration_++;
    return {index, slot.generation};
  }

  void remove(Handle<T> handle) {
    if (!resolve(handle)) return;
    Slot& slot = slots_[handle.index];
    slot.object = nullptr;
    slot.generation = 0;
    free_.push_back(handle.index);
  }

  T* resolve(Handle<T> handle) const {
    if (handle.isNull() || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    T* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint32_t nextGeneration_ = 1;
};

}  // namespace platform
