// collision_routing_map: one callback per ordered pair of tags.
// (A, B) and (B, A) are separate routes. A contact between tags t1 and t2 takes the route
// (t1, t2) when there is one, else (t2, t1) with the two sides swapped, else nothing: so the
// callback always sees the body with the route's first tag first.
#pragma once
#include <map>
#include <utility>

template <class Callback>
class CollisionRouteMap {
 public:
  void set(int tagA, int tagB, Callback callback) { routes_[{tagA, tagB}] = std::move(callback); }
  void cancel(int tagA, int tagB) { routes_.erase({tagA, tagB}); }
  void clear() { routes_.clear(); }
  bool empty() const { return routes_.empty(); }

  struct Match {
    const Callback* callback = nullptr;
    bool swapped = false;  // the route's first tag belongs to the second body
  };

  Match find(int tag1, int tag2) const {
    if (auto it = routes_.find({tag1, tag2}); it != routes_.end()) return {&it->second, false};
    if (auto it = routes_.find({tag2, tag1}); it != routes_.end()) return {&it->second, true};
    return {};
  }

 private:
  std::map<std::pair<int, int>, Callback> routes_;
};
