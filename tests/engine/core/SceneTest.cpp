#include <gtest/gtest.h>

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
  Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  int field = 0;
  int fieldAtAwake = -1;
  void Awake() override {
    fieldAtAwake = field;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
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
  EXPECT_NEAR(b.transform().LocalPosition().x, 1.0f, 1e-5f);  // rotated 90°, scaled 2
  EXPECT_NEAR(b.transform().LocalPosition().y, 0.0f, 1e-5f);
  GameObject& c = scene.CreateObject("c");
  c.transform().SetLocalPosition({1, 0});
  c.transform().SetParent(&a.transform(), false);
  EXPECT_NEAR(c.transform().Position().y, 2.0f, 1e-5f);
  EXPECT_EQ(scene.Find("a/c"), &c);
  a.transform().SetParent(&c.transform());  // a cycle is refused
  EXPECT_EQ(a.Parent(), nullptr);
}

}  // namespace
