/*
 * Checks how ViewManager finds a screen by its EView, shows or hides it, and raises an event on
 * request. The fixture registers two screens for MAIN and one for PAUSE, and the screens and both
 * event handlers write to one shared log. The order of entries in that log is what the tests
 * compare, so it shows whether a screen acted before its event went out.
 */
#include "screens/ViewManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using salvo::BaseView;
using salvo::EView;
using salvo::ViewManager;

// A screen that writes down its opens and closes, and whether it was shown at the time.
class LoggedView : public BaseView {
 public:
  LoggedView(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  // The base class runs first, so an entry means the screen has already been opened; Close keeps
  // the same order.
  void Open() override {
    BaseView::Open();
    log_->push_back(tag_ + ":Open");
  }
  void Close() override {
    BaseView::Close();
    log_->push_back(tag_ + ":Close");
  }

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

class ViewManagerTest : public ::testing::Test {
 protected:
  ViewManagerTest() {
    manager = &scene.CreateObject("views").AddComponent<ViewManager>();
    main = &Add("main", EView::MAIN);
    twin = &Add("twin", EView::MAIN);
    pause = &Add("pause", EView::PAUSE);
    // The suffix reports the state of main, whichever view the event names. "Show:0:open"
    // therefore proves that main was active before the handler ran.
    manager->OnShowView.Add(engine::HandlerId::Key(this, 1), [this](EView v) {
      log.push_back("Show:" + std::to_string(static_cast<int>(v)) +
                    (main->gameObject().ActiveSelf() ? ":open" : ":closed"));
    });
    manager->OnHideView.Add(engine::HandlerId::Key(this, 2), [this](EView v) {
      log.push_back("Hide:" + std::to_string(static_cast<int>(v)) +
                    (main->gameObject().ActiveSelf() ? ":open" : ":closed"));
    });
    // A frame passes before the log is cleared, so entries from start-up cannot mix with those of
    // a test.
    engine.Frame(0.016f);
    log.clear();
  }
  LoggedView& Add(const char* tag, EView view) {
    engine::GameObject& go = scene.CreateObject(tag);
    // The object is switched off before it gets its screen, so a later active state must come from
    // ShowView. The calls to Add also fix the registration order, main before twin.
    go.SetActive(false);
    LoggedView& v = go.AddComponent<LoggedView>(&log, tag);
    v.SetView(view);
    manager->AddView(v);
    return v;
  }

  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  ViewManager* manager = nullptr;
  LoggedView* main = nullptr;
  LoggedView* twin = nullptr;
  LoggedView* pause = nullptr;
  std::vector<std::string> log;
};

TEST_F(ViewManagerTest, ShowAndHideRaiseTheirEventOnlyWhenAskedAndAfterTheScreenActed) {
  manager->ShowView(EView::MAIN, false);
  EXPECT_TRUE(main->gameObject().ActiveSelf());
  manager->HideView(EView::MAIN, false);
  EXPECT_FALSE(main->gameObject().ActiveSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"main:Open", "main:Close"}));

  log.clear();
  manager->ShowView(EView::MAIN, true);
  manager->HideView(EView::MAIN, true);
  EXPECT_EQ(log,
            (std::vector<std::string>{"main:Open", "Show:0:open", "main:Close", "Hide:0:closed"}));
}

TEST_F(ViewManagerTest, TheFirstScreenOfAViewWinsAndRepeatsAreNotFiltered) {
  EXPECT_EQ(manager->GetView(EView::MAIN), main);
  EXPECT_EQ(manager->GetView<LoggedView>(EView::PAUSE), pause);
  manager->ShowView(EView::MAIN, true);
  manager->ShowView(EView::MAIN, true);
  EXPECT_EQ(log,
            (std::vector<std::string>{"main:Open", "Show:0:open", "main:Open", "Show:0:open"}));
  EXPECT_FALSE(twin->gameObject().ActiveSelf());
}

TEST_F(ViewManagerTest, AViewNoScreenCarriesDoesNothing) {
  EXPECT_EQ(manager->GetView(EView::RATE), nullptr);
  manager->ShowView(EView::RATE, true);
  manager->HideView(EView::RATE, true);
  EXPECT_TRUE(log.empty());
  // A destroyed screen is no longer found.
  scene.Destroy(&pause->gameObject());
  // The lookup comes a frame after Destroy, so nothing is claimed about the moment in between.
  engine.Frame(0.016f);
  EXPECT_EQ(manager->GetView(EView::PAUSE), nullptr);
  manager->ShowView(EView::PAUSE, true);
  EXPECT_TRUE(log.empty());
}

}  // namespace
