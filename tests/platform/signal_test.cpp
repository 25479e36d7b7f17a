/*
 * Checks how listeners and handles behave when they are removed, reused or called again at awkward
 * moments. The listeners write to local counters and vectors through captured references, and the
 * tests compare those records with the exact order expected. Several listeners change the signal
 * that is calling them, so the tests fix what one emit may still reach.
 */
#include "platform/runtime/event.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Signal;

TEST(Signal, RemovalDuringDispatchSkipsTheRemovedListener) {
  Signal<int> signal;
  std::vector<std::string> calls;
  // Declared before the first listener so that its lambda can capture the variable and read the id
  // assigned on a later line.
  platform::ListenerId second = 0;
  signal.add([&](int) { calls.push_back("first"); signal.remove(second); return false; });
  second = signal.add([&](int) { calls.push_back("second"); return false; });
  signal.add([&](int) {
    calls.push_back("third");
    signal.add([&](int) { calls.push_back("late"); return false; });
    return false;
  });
  // The listener added during this emit has to wait for the next one, so "late" is missing from
  // the first record.
  signal.emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  signal.emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(Signal, EmitUntilHandledStopsAtTheFirstHandler) {
  Signal<int> signal;
  int calls = 0;
  signal.add([&](int) { ++calls; return true; });
  signal.add([&](int) { ++calls; return true; });
  EXPECT_TRUE(signal.emitUntilHandled(0));
  EXPECT_EQ(calls, 1);
  // A plain emit goes on past a listener that returns true: both run, taking calls from 1 to 3,
  // and the result is still true.
  EXPECT_TRUE(signal.emit(0));
  EXPECT_EQ(calls, 3);
}

TEST(SlotRegistry, StaleHandlesResolveToNullEvenWhenTheSlotIsReused) {
  platform::SlotRegistry<int> registry;
  int a = 1, b = 2;
  auto ha = registry.add(&a);
  registry.remove(ha);
  auto hb = registry.add(&b);
  // Both handles share an index, so the index alone cannot tell the old registration from the new
  // one.
  EXPECT_EQ(ha.index, hb.index);
  EXPECT_EQ(registry.resolve(ha), nullptr);
  EXPECT_EQ(registry.resolve(hb), &b);
  EXPECT_EQ(registry.resolve({}), nullptr);
}

TEST(EventDispatcher, DispatchesByNameAndRemovesById) {
  platform::EventDispatcher dispatcher;
  int hits = 0;
  auto id = dispatcher.add("pathEnded", [&](const platform::Event&) { ++hits; return false; });
  // Adds 100 so that a call under the wrong name would show plainly in hits.
  dispatcher.add("other", [&](const platform::Event&) { hits += 100; return false; });
  dispatcher.dispatch({"pathEnded"});
  EXPECT_TRUE(dispatcher.remove(id));
  dispatcher.dispatch({"pathEnded"});
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(dispatcher.hasListeners("pathEnded"));
}

TEST(Signal, ListenerRemovingItselfAndNestedEmitsStaySafe) {
  Signal<int> signal;
  std::vector<int> seen;
  platform::ListenerId self = 0;
  self = signal.add([&](int depth) {
    seen.push_back(depth);
    if (depth == 0) signal.emit(1);  // nested emit reaches every live listener
    signal.remove(self);             // the running listener stays intact until it returns
    seen.push_back(depth + 10);
    return false;
  });
  signal.add([&](int depth) { seen.push_back(depth + 100); return false; });
  signal.emit(0);
  // The outer call writes 0, then the nested emit writes 1, 11 and 101. Back outside, the first
  // listener writes 10 and the second 100.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 101, 10, 100}));
  EXPECT_EQ(signal.size(), 1u);
}
