/*
 * Checks the lifetime rules of scene objects through what components write down. Probe components
 * append their hook calls to a journal owned by the fixture, and a test steps the engine with
 * Frame and compares the journal with the order it expects. Creation, activation and enabling show
 * their hooks without a frame, while Start, the update hooks and the end of a deferred Destroy
 * need one. Journals are cleared midway where earlier hooks would hide the ones under test. The
 * rest covers event handlers of dead objects and the transform arithmetic of reparenting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/scene/Template.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Template;
using engine::Vec2;

// Records every hook into a shared journal as "name:Hook".
class Probe : public Component {
 public:
  // The journal is borrowed, not owned, so it must live longer than the component, whose OnDestroy
  // still writes to it.
  Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  int field = 0;
  // Stays -1 until Awake copies field into it, so a test can tell "Awake never ran" from "Awake
  // ran before field was set", which would give 0.
  int fieldAtAwake = -1;
  void Awake() override {
    fieldAtAwake = field;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Updates are counted instead of journalled, so log.back() still names the last one-off hook
  // after a frame.
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Note(const char* hook) { log_->push_back(name_ + ":" + hook); }
  std::vector<std::string>* log_;
  std::string name_;
};

class SceneTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the engine: teardown hooks still write to it
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this initialiser
  // calls into it.
  Scene& scene = engine.CreateScene("test");
};

TEST_F(SceneTest, HooksRunInOrderAndUpdatesFollowTheFrameLoop) {
  GameObject& go = scene.CreateObject("a");
  Probe& p = go.AddComponent<Probe>(&log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  engine.Frame(0.05f);  // two fixed steps and one update
  EXPECT_EQ(log.back(), "a:Start");
  EXPECT_EQ(p.updates, 1);
  EXPECT_EQ(p.fixedUpdates, 2);
}

TEST_F(SceneTest, ConstructionScopeDelaysAwakeUntilFieldsAreSet) {
  Template t("brick", [&](GameObject& root) {
    // Read at the start of the build, not taken as 0, because a build that follows another
    // instance finds that instance's hooks already in the journal.
    size_t before = log.size();
    root.AddComponent<Probe>(&log, "root").field = 7;
    scene.CreateObject("child", &root.transform()).AddComponent<Probe>(&log, "child");
    EXPECT_EQ(log.size(), before);
  });
  GameObject& a = t.Instantiate(scene, Vec2{1, 2}, 0.0f);
  GameObject& b = t.Instantiate(scene);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.GetComponent<Probe>()->fieldAtAwake, 7);
  EXPECT_EQ(a.transform().Position(), (Vec2{1, 2}));
  EXPECT_EQ(log.front(), "root:Awake");
  // Two instances of two probes, each with Awake and OnEnable, make 2 * 2 * 2 = 8. No frame has
  // run, so no Start is among them.
  EXPECT_EQ(log.size(), 8u);
}

TEST_F(SceneTest, ActivationIsHierarchical) {
  GameObject& parent = scene.CreateObject("p");
  GameObject& child = scene.CreateObject("c", &parent.transform());
  Probe& p = child.AddComponent<Probe>(&log, "c");
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  // The child is already inactive through its parent, so turning off its own flag logs no second
  // OnDisable. That flag then holds it back when the parent returns, and four SetActive calls
  // leave just two entries.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.ActiveInHierarchy());
  child.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
  p.SetEnabled(false);
  engine.Frame(0.016f);
  EXPECT_EQ(p.updates, 0);  // disabled components neither start nor update
  p.SetEnabled(true);
  engine.Frame(0.016f);
  EXPECT_EQ(p.updates, 1);
}

TEST_F(SceneTest, AwakeWaitsForTheFirstActivation) {
  GameObject& go = scene.CreateObject("a");
  go.SetActive(false);
  Probe& p = go.AddComponent<Probe>(&log, "a");
  EXPECT_TRUE(log.empty());
  go.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  (void)p;
}

TEST_F(SceneTest, DestroyIsDeferredAndRefsReadAsGone) {
  GameObject& go = scene.CreateObject("a");
  GameObject& child = scene.CreateObject("b", &go.transform());
  Probe& p = child.AddComponent<Probe>(&log, "b");
  // Taken before the Destroy, since the plain references dangle once the frame has freed the
  // objects. From then on the test asks the refs alone.
  Ref<GameObject> ref(go);
  Ref<Probe> probe(p);
  scene.Destroy(&go);
  scene.Destroy(&go);  // twice: the second does nothing
  EXPECT_TRUE(ref.IsAlive());
  EXPECT_TRUE(go.IsDestroying());
  engine.Frame(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(log.back(), "b:OnDestroy");
  // The child dies through its parent, and one entry shows that the repeated Destroy did not run
  // its hook again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:OnDestroy"), 1);
  EXPECT_TRUE(scene.Roots().empty());
  scene.Destroy(ref.Get());  // a gone object: harmless
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
  GameObject& go = scene.CreateObject("a");
  Probe& p = go.AddComponent<Probe>(&log, "a");
  Ref<Probe> ref(p);
  scene.Destroy(&p);
  EXPECT_EQ(go.GetComponent<Probe>(), nullptr);  // already reads as removed
  engine.Frame(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go.Components().size(), 0u);
  EXPECT_EQ(log.back(), "a:OnDestroy");
}

TEST_F(SceneTest, EventHandlersOfDestroyedObjectsAreSkipped) {
  engine::Event<int> e;
  struct Sink : Component {
    int got = 0;
    void On(int v) { got += v; }
  };
  Sink& s = scene.CreateObject("s").AddComponent<Sink>();
  e.Add(&s, &Sink::On);
  e.Invoke(2);
  EXPECT_EQ(s.got, 2);
  scene.Destroy(&s.gameObject());
  engine.Frame(0.016f);
  // The sink is gone, so its total cannot be read here; the check is that the call passes over the
  // dead handler.
  e.Invoke(3);  // must not touch freed memory (ASan would tell)
}

TEST_F(SceneTest, SetParentKeepsWorldPositionWhenAsked) {
  GameObject& a = scene.CreateObject("a");
  a.transform().SetPosition({10, 0});
  a.transform().SetLocalRotation(90);
  a.transform().SetLocalScale({2, 2});
  GameObject& b = scene.CreateObject("b");
  b.transform().SetPosition({10, 2});
  b.transform().SetParent(&a.transform(), true);
  EXPECT_NEAR(b.transform().Position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.transform().Position().y, 2.0f, 1e-5f);
  // The world offset from a is (0, 2). Turning it back by 90° gives (2, 0), and dividing by the
  // scale of 2 gives (1, 0).
  EXPECT_NEAR(b.transform().LocalPosition().x, 1.0f, 1e-5f);  // rotated 90°, scaled 2
  EXPECT_NEAR(b.transform().LocalPosition().y, 0.0f, 1e-5f);
  GameObject& c = scene.CreateObject("c");
  c.transform().SetLocalPosition({1, 0});
  c.transform().SetParent(&a.transform(), false);
  // Without keeping the world position, local (1, 0) is scaled to (2, 0), turned to (0, 2) and
  // moved by (10, 0), ending at (10, 2).
  EXPECT_NEAR(c.transform().Position().y, 2.0f, 1e-5f);
  EXPECT_EQ(scene.Find("a/c"), &c);
  a.transform().SetParent(&c.transform());  // a cycle is refused
  EXPECT_EQ(a.Parent(), nullptr);
}

// Writes "name:Hook" for each frame hook it has; `onUpdate` runs inside its Update.
class FrameProbe : public Component {
 public:
  FrameProbe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  std::function<void()> onUpdate;
  void Start() override { log_->push_back(name_ + ":Start"); }
  void Update() override {
    // Logged before the callback, so this entry precedes whatever the callback causes.
    log_->push_back(name_ + ":Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_->push_back(name_ + ":LateUpdate"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// No frame hook of its own: the scene stops calling it, and its neighbours keep their order.
class Quiet : public Component {};

TEST_F(SceneTest, FrameHooksKeepRegistrationOrderAsComponentsComeAndGo) {
  // The quiet objects sit between the logging ones, so dropping them from the passes would show up
  // if it disturbed the neighbours' order.
  scene.CreateObject("q1").AddComponent<Quiet>();
  FrameProbe& a = scene.CreateObject("a").AddComponent<FrameProbe>(&log, "a");
  scene.CreateObject("q2").AddComponent<Quiet>();
  GameObject& bObject = scene.CreateObject("b");
  bObject.AddComponent<FrameProbe>(&log, "b");
  FrameProbe& c = scene.CreateObject("c").AddComponent<FrameProbe>(&log, "c");
  engine.Frame(0.016f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:Start", "b:Start", "c:Start", "a:Update", "b:Update",
                                      "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));
  // Within one pass: a destroys b at once (b is skipped), c adds d (it starts next frame).
  a.onUpdate = [&] {
    // The callback clears itself as its last step. It must run once, as bObject dangles
    // afterwards, and the clearing destroys the running lambda with its captures, so nothing may
    // follow it.
    scene.DestroyImmediate(&bObject);
    a.onUpdate = nullptr;
  };
  c.onUpdate = [&] {
    scene.CreateObject("d").AddComponent<FrameProbe>(&log, "d");
    scene.CreateObject("q3").AddComponent<Quiet>();
    c.onUpdate = nullptr;
  };
  log.clear();
  engine.Frame(0.016f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
  log.clear();
  // Sitting out one frame costs a neither its place nor its started state: it comes back ahead of
  // c, with no second Start.
  a.SetEnabled(false);
  engine.Frame(0.016f);
  a.SetEnabled(true);
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"d:Start", "c:Update", "d:Update", "c:LateUpdate",
                                           "d:LateUpdate", "a:Update", "c:Update", "d:Update",
                                           "a:LateUpdate", "c:LateUpdate", "d:LateUpdate"}));
}

// A component that was not active when it came waits for Start; each way of becoming active
// and enabled starts it in the next frame.
TEST_F(SceneTest, AWaitingComponentStartsWhicheverWayItBecomesActive) {
  struct Case {
    const char* name;
    std::function<void(GameObject&parent, GameObject&self, FrameProbe&probe)> hold, release;
  };
  const Case cases[] = {
      {"parent", [](GameObject& p, GameObject&, FrameProbe&) { p.SetActive(false); },
       [](GameObject& p, GameObject&, FrameProbe&) { p.SetActive(true); }},
      {"self", [](GameObject&, GameObject& o, FrameProbe&) { o.SetActive(false); },
       [](GameObject&, GameObject& o, FrameProbe&) { o.SetActive(true); }},
      {"enabled", [](GameObject&, GameObject&, FrameProbe& c) { c.SetEnabled(false); },
       [](GameObject&, GameObject&, FrameProbe& c) { c.SetEnabled(true); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    log.clear();
    GameObject& parent = scene.CreateObject("parent");
    GameObject& self = scene.CreateObject("self", &parent.transform());
    FrameProbe& probe = self.AddComponent<FrameProbe>(&log, "p");
    // Held after being added but before any frame, so Start is still owed.
    test.hold(parent, self, probe);
    engine.Advance(0.1, 0.016f);
    EXPECT_TRUE(log.empty());
    // Released from another component's Update, as the game does.
    FrameProbe& other = scene.CreateObject("other").AddComponent<FrameProbe>(&log, "o");
    other.onUpdate = [&] {
      test.release(parent, self, probe);
      other.onUpdate = nullptr;
    };
    // The release happens inside this frame. Its entries are dropped, so a Start that came too
    // early would be missing from the next comparison. The probe still updates before the other
    // component, having been registered first.
    engine.Frame(0.016f);
    log.clear();
    engine.Frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:Update", "o:Update", "p:LateUpdate",
                                             "o:LateUpdate"}));
    // Destroying the parent takes self and the probe along; survivors would write into the next
    // case's journal.
    scene.DestroyImmediate(&parent);
    scene.DestroyImmediate(&other.gameObject());
  }
}

}  // namespace
