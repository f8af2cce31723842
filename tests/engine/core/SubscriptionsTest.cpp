#include "engine/core/Subscriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace {

using engine::Event;
using engine::HandlerId;
using engine::Subscriptions;

struct Listener {
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
  void OnOther(int v) { seen.push_back(-v); }
};

// Writes its name to a log when the last copy of the handler holding it is gone, which is
// when the event has let go of that handler.
struct Probe {
  std::string name;
  std::vector<std::string>* log;
  ~Probe() { log->push_back(name); }
};

TEST(SubscriptionsTest, RemovesEveryHandlerNewestFirstWhenDestroyed) {
  Event<int> first;
  Event<> second;
  std::vector<std::string> gone;
  int calls = 0;
  auto handler = [&](const std::string& name) {
    std::shared_ptr<Probe> probe(new Probe{name, &gone});
    return [probe, &calls](auto&&...) { ++calls; };
  };
  {
    Subscriptions subs;
    subs.Add(first, HandlerId::Key(&gone, 1), handler("a"));
    subs.Add(second, HandlerId::Key(&gone, 2), handler("b"));
    subs.Add(first, HandlerId::Key(&gone, 3), handler("c"));
    first.Invoke(1);
    second.Invoke();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(subs.Count(), 3u);
    EXPECT_TRUE(gone.empty());
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(first.Empty());
  EXPECT_TRUE(second.Empty());
}

TEST(SubscriptionsTest, DuplicatesAreRemovedOneForOneLikeTheEventsOwnRemove) {
  // What is left of handler `h` on the event after Clear, by how it was added and removed.
  struct Case {
    const char* name;
    int viaList;       // added through the list
    int direct;        // added straight to the event
    int removedFirst;  // taken out straight from the event before Clear
    int left;          // calls of one Invoke after Clear
  };
  const Case cases[] = {
      {"twice through the list", 2, 0, 0, 0},
      {"twice through the list, once directly", 2, 1, 0, 1},
      {"once through the list, twice directly", 1, 2, 0, 2},
      {"list handler removed directly before Clear", 2, 0, 1, 0},
      {"direct one removed before Clear takes a list one's place", 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Event<int> e;
    Listener l, bystander;
    e.Add(&bystander, &Listener::OnValue);
    Subscriptions subs;
    for (int i = 0; i < c.viaList; ++i)
      subs.Add(e, &l, &Listener::OnValue);
    for (int i = 0; i < c.direct; ++i)
      e.Add(&l, &Listener::OnValue);
    for (int i = 0; i < c.removedFirst; ++i)
      e.Remove(&l, &Listener::OnValue);
    subs.Clear();
    e.Invoke(7);
    EXPECT_EQ(static_cast<int>(l.seen.size()), c.left) << c.name;
    EXPECT_EQ(bystander.seen, std::vector<int>{7}) << c.name;
  }
}

TEST(SubscriptionsTest, OtherMethodsOfTheSameObjectAreLeftAlone) {
  Event<int> e;
  Listener l;
  e.Add(&l, &Listener::OnOther);
  {
    Subscriptions subs;
    subs.Add(e, &l, &Listener::OnValue);
    e.Invoke(2);
    EXPECT_EQ(l.seen, (std::vector<int>{-2, 2}));
  }
  e.Invoke(3);
  EXPECT_EQ(l.seen, (std::vector<int>{-2, 2, -3}));
}

TEST(SubscriptionsTest, ClearedListCanBeUsedAgainAndForgetsWhatItRemoved) {
  Event<int> e;
  Listener a, b;
  std::vector<std::string> keyed;
  const HandlerId key = HandlerId::Key(&keyed);
  {
    Subscriptions subs;
    subs.Add(e, &a, &Listener::OnValue);
    subs.Add(e, key, [&](int) { keyed.push_back("list"); });
    subs.Clear();
    EXPECT_TRUE(subs.Empty());
    EXPECT_TRUE(e.Empty());
    // The owner subscribes the same handlers again on its own; the list must not take them.
    e.Add(&a, &Listener::OnValue);
    e.Add(key, [&](int) { keyed.push_back("direct"); });
    subs.Add(e, &b, &Listener::OnValue);
    subs.Clear();
    subs.Clear();  // nothing recorded: harmless
    e.Invoke(4);
    EXPECT_EQ(a.seen, std::vector<int>{4});
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(keyed, std::vector<std::string>{"direct"});
    subs.Add(e, &b, &Listener::OnValue);
  }
  e.Invoke(5);
  EXPECT_EQ(a.seen, (std::vector<int>{4, 5}));
  EXPECT_TRUE(b.seen.empty());  // the second use was removed with the list
}

TEST(SubscriptionsTest, OwnedKeyHandlersAreSkippedOnceTheOwnerIsGoneAndStillRemoved) {
  Event<int, float> e;
  auto owner = std::make_unique<engine::Object>();
  int calls = 0;
  Subscriptions subs;
  subs.Add(e, HandlerId::Key(owner.get()), *owner, [&](int, float) { ++calls; });
  e.Invoke(1, 0.5f);
  owner.reset();
  e.Invoke(2, 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.Count(), 1u);
  subs.Clear();
  EXPECT_TRUE(e.Empty());
}

TEST(SubscriptionsTest, ClearingFromInsideAHandlerLetsTheCurrentInvokeFinish) {
  Event<> e;
  std::vector<std::string> order;
  Subscriptions subs;
  subs.Add(e, HandlerId::Key(&order, 1), [&] {
    order.push_back("first");
    subs.Clear();
  });
  subs.Add(e, HandlerId::Key(&order, 2), [&] { order.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(e.Empty());
  e.Invoke();
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
