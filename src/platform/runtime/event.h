// event: named events with a small table of fields, and a dispatcher keyed by event name.
// Node events ("name", "object", optional "userInfo") and other named events use this form;
// hot per-frame events (enterFrame, touch, contacts) have typed Signals of their own.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/runtime/handle.h"
#include "platform/runtime/signal.h"

namespace platform {

class DisplayObject;
using ObjectHandle = Handle<DisplayObject>;

using EventValue = std::variant<std::monostate, bool, double, std::string, ObjectHandle>;
using EventFields = std::map<std::string, EventValue, std::less<>>;

struct Event {
  std::string_view name;
  ObjectHandle object;                    // the object the event is about, when there is one
  const EventFields* userInfo = nullptr;  // borrowed for the duration of the dispatch
};

// Listeners by event name; removal by id works from inside a dispatch.
class EventDispatcher {
 public:
  ListenerId add(std::string_view name, Signal<Event>::Listener listener) {
    auto it = signals_.find(name);
    if (it == signals_.end()) it = signals_.emplace(std::string(name), Signal<Event>{}).first;
    ListenerId id = it->second.add(std::move(listener));
    names_.emplace(id, it->first);
    return id;
  }

  // The listener stays for as long as the connection lives (and the dispatcher does).
  [[nodiscard]] Connection connect(std::string_view name, Signal<Event>::Listener listener) {
    const ListenerId id = add(name, std::move(listener));
    return {lifetime_.token(), [this, id] { remove(id); }};
  }

  bool remove(ListenerId id) {
    auto name = names_.find(id);
    if (name == names_.end()) return false;
    auto it = signals_.find(name->second);
    names_.erase(name);
    return it != signals_.end() && it->second.remove(id);
  }

  // Every listener of the event's name runs; true when any reported it handled.
  bool dispatch(const Event& event) {
    auto it = signals_.find(event.name);
    return it != signals_.end() && it->second.emit(event);
  }

  bool hasListeners(std::string_view name) const {
    auto it = signals_.find(name);
    return it != signals_.end() && !it->second.empty();
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Signal<Event>, NameHash, std::equal_to<>> signals_;
  std::unordered_map<ListenerId, std::string> names_;
  SourceLifetime lifetime_;
};

}  // namespace platform
