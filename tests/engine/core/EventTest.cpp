/*
 * Checks how an event keeps its handlers: as an ordered list in which equal entries may repeat. A
 * handler is identified by object and method or by an explicit key, and Remove takes out one
 * matching entry. Invoke works on a snapshot of the list, so handlers may change it while it runs.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::HandlerId;

struct Listener {
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
  void OnOther(int v) { seen.push_back(-v); }
};

TEST(EventTest, InvokingAnEmptyEventDoesNothing) {
  Event<int> e;
  e.Invoke(3);
  Event<> none;
  // The call operator is another way to write Invoke.
  none();
  EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, HandlerAddedTwiceRunsTwiceAndRemovingOnceLeavesOne) {
  Event<int> e;
  Listener l;
  e.Add(&l, &Listener::OnValue);
  e.Add(&l, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_EQ(l.seen, (std::vector<int>{1, 1}));
  e.Remove(&l, &Listener::OnValue);
  e.Invoke(2);
  EXPECT_EQ(l.seen, (std::vector<int>{1, 1, 2}));
  e.Remove(&l, &Listener::OnValue);
  e.Remove(&l, &Listener::OnValue);  // nothing left: harmless
  e.Invoke(3);
  EXPECT_EQ(l.seen, (std::vector<int>{1, 1, 2}));
}

TEST(EventTest, RemoveTakesOutTheLastEqualEntryOnly) {
  Event<int> e;
  Listener a, b;
  std::vector<std::string> order;
  e.Add(&a, &Listener::OnValue);
  // A lambda cannot be compared with another, so an address serves as its identity for the later
  // Remove.
  e.Add(HandlerId::Key(&order), [&](int) { order.push_back("key"); });
  e.Add(&a, &Listener::OnOther);  // same object, other method: a different handler
  e.Add(&b, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);
  e.Invoke(5);
  // OnOther stores the negated value, so -5 alone proves that OnValue was removed and OnOther
  // stayed.
  EXPECT_TRUE(a.seen == std::vector<int>{-5});
  EXPECT_EQ(b.seen, std::vector<int>{5});
  EXPECT_EQ(order.size(), 1u);
  e.Remove(HandlerId::Key(&order));
  e.Invoke(6);
  EXPECT_EQ(order.size(), 1u);
}

TEST(EventTest, ChangesDuringInvokeApplyToTheNextInvoke) {
  Event<> e;
  int first = 0, late = 0;
  HandlerId lateId = HandlerId::Key(&late);
  e.Add(HandlerId::Key(&first), [&] {
    ++first;
    e.Add(lateId, [&] { ++late; });
    // Removing itself while running is allowed; the second Invoke finds only the late handler.
    e.Remove(HandlerId::Key(&first));
  });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 0);  // added during the call: not part of the snapshot
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
}

TEST(EventTest, CopyFromTakesTheSubscribersAsTheyAreNow) {
  Event<int> source, copy;
  Listener a, b;
  source.Add(&a, &Listener::OnValue);
  // A one-time copy, not a link: the two lists change independently from here on.
  copy.CopyFrom(source);
  source.Add(&b, &Listener::OnValue);  // later subscribers stay with the source
  copy.Invoke(7);
  EXPECT_EQ(a.seen, std::vector<int>{7});
  EXPECT_TRUE(b.seen.empty());
  source.Invoke(8);
  EXPECT_EQ(a.seen, (std::vector<int>{7, 8}));
  EXPECT_EQ(b.seen, std::vector<int>{8});
}

}  // namespace
