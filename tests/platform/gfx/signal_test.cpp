#include "platform/gfx/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/scene_tree.h"

namespace {

TEST(Signal, CallsInOrderWithArguments) {
  Signal<int, std::string> s;
  std::vector<std::string> got;
  // Appended, not `"a" + std::to_string(n)`: that trips a false -Wrestrict in GCC 12's Release build.
  s.connect([&](int n, std::string t) { got.push_back(std::string("a").append(std::to_string(n)).append(t)); });
  s.connect([&](int n, std::string t) { got.push_back(std::string("b").append(std::to_string(n)).append(t)); });
  s.emit(1, "x");
  EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Signal, OneShotAndDisconnect) {
  Signal<> s;
  int once = 0, always = 0;
  s.connect_once([&] { ++once; });
  Connection c = s.connect([&] { ++always; });
  EXPECT_EQ(s.connection_count(), 2);
  s.emit();
  s.emit();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 2);
  EXPECT_TRUE(s.is_connected(c));
  s.disconnect(c);
  EXPECT_FALSE(s.is_connected(c));
  s.emit();
  EXPECT_EQ(always, 2);
}

TEST(Signal, OneShotReentrantEmitRunsOnce) {
  Signal<> s;
  int runs = 0;
  s.connect_once([&] {
    ++runs;
    s.emit();  // the one-shot is already cut
  });
  s.emit();
  EXPECT_EQ(runs, 1);
}

TEST(Signal, ConnectionCutWhenReceiverIsFreed) {
  SceneTree tree;
  Signal<int> s;
  Node* receiver = tree.root().make_child<Node>("r");
  int got = 0;
  s.connect(*receiver, [&](int n) { got += n; });
  s.emit(1);
  receiver->queue_free();
  s.emit(10);  // queued, not yet freed: still connected
  tree.advance(0);
  s.emit(100);
  EXPECT_EQ(got, 11);
  EXPECT_EQ(s.connection_count(), 0);
}

TEST(Signal, HandlersMayChangeConnectionsDuringEmit) {
  Signal<> s;
  std::vector<int> order;
  Connection second;
  s.connect([&] {
    order.push_back(1);
    s.disconnect(second);                           // not run in this emit
    s.connect([&] { order.push_back(3); });         // runs from the next emit
    for (int i = 0; i < 50; ++i) s.connect([] {});  // the list grows under the running handler
  });
  second = s.connect([&] { order.push_back(2); });
  s.emit();
  EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST(Signal, HandlerMayDestroyTheSignal) {
  auto s = std::make_unique<Signal<>>();
  int after = 0;
  s->connect([&] { s.reset(); });
  s->connect([&] { ++after; });
  s->emit();
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(after, 1);  // the emit finishes the list it started with
}

}  // namespace
