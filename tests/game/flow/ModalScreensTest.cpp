// The rate, developer and debug screens on the real scene, reached and tapped as the player
// does: through SDL's mouse and text events.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSceneFixture.h"
#include "progress/Level.h"
#include "screens/DebugView.h"
#include "screens/DevelopmentView.h"
#include "screens/RateView.h"
#include "services/IARManager.h"
#include "services/SocialManager.h"

namespace salvo::testing {
namespace {

using engine::Vec2;

// Tolerance, in canvas units, for places and sizes a tween has finished with. The tests wait a
// little past a tween's end, then compare within this.
constexpr float kNear = 0.5f;

// Fixture for three screens of the running game. A helper finds an element by name under its view,
// works out where it is on the window and taps there, so the real event path runs. What comes of a
// tap is read from the view's parts, the recorded analytics events, the player's storage and
// `submitted`.
class ModalScreensTest : public GameSceneFixture {
 protected:
  // The search starts at the view's own object, so a name used in two views, such as "Close
  // Button" in the developer and debug screens, finds the one asked for.
  engine::GameObject& Part(EView view, const std::string& name) {
    engine::GameObject* found = FindChild(game.views->GetView<BaseView>(view)->gameObject(), name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // Where the player sees an element: the centre of its rect, scale and all.
  Vec2 ScreenOfPart(engine::GameObject& go) const {
    // CanvasRect gives a corner and a size, so half the size is added: a rect at x 100, 40 wide,
    // is tapped at 120. The element's own canvas then turns that into window coordinates.
    auto* rect = go.GetComponent<engine::RectTransform>();
    auto* canvas = go.GetComponentInParent<engine::Canvas>();
    engine::Rect r = rect->CanvasRect();
    return canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  // The place is worked out at the moment of the tap. While a part is still sliding this is a
  // point on its way, so tests let the move end first.
  void TapPart(EView view, const std::string& name) { TapScreen(ScreenOfPart(Part(view, name))); }
  engine::Toggle& Star(int n) {
    return *Part(EView::RATE, "Star " + std::to_string(n)).GetComponent<engine::Toggle>();
  }
  // Index 0 is star 1: after a tap on star 3 this gives true, true, true, false, false.
  std::vector<bool> StarsOn() {
    std::vector<bool> on;
    for (int n = 1; n <= 5; ++n)
      on.push_back(Star(n).IsOn());
    return on;
  }
  float LocalX(EView view, const std::string& name) {
    return Part(view, name).transform().LocalPosition().x;
  }
  float LocalY(EView view, const std::string& name) {
    return Part(view, name).transform().LocalPosition().y;
  }
  Vec2 PanelSize() {
    return Part(EView::RATE, "Panel").GetComponent<engine::RectTransform>()->SizeDelta();
  }
  std::string Title() { return Part(EView::RATE, "Title").GetComponent<engine::Label>()->Text(); }
  // Compared by pointer with what `engine->graphics.GetSprite` returns for a name.
  const engine::Sprite* Picture() {
    return Part(EView::RATE, "Picture").GetComponent<engine::Image>()->GetSprite();
  }
  std::vector<std::string> StarEvents() const {
    std::vector<std::string> out;
    // rfind with position 0 matches at the very start or not at all, so this is a "starts with"
    // test. The events keep the order they were sent in.
    for (const std::string& e : Events())
      if (e.rfind("rate_modal_stars_", 0) == 0) out.push_back(e);
    return out;
  }
  IARManager& Review() const { return *game.scene->Find("Managers")->GetComponent<IARManager>(); }
  // Whether the view's object is still in play. It stays true while a closed rate screen slides
  // out, so tests use it to see the end of that move.
  bool Active(EView view) const {
    return game.views->GetView<BaseView>(view)->gameObject().ActiveInHierarchy();
  }

  // Level 1 is the rate level: its first shot ends with the rate screen slid in.
  void OpenRateScreen() {
    // Set before Start, so the scene already has the value when the first shot ends.
    remote->longs[Remote::RATE_MODAL_LEVEL_KEY] = 1;
    AddLevel({{5, 1, 8}, {3, 1, 400}});
    Start();
    PlayFromMain();
    ShootAndStop();
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::RATE); }, 3.0f));
    // The screen counts as open before its slide is over. RATE_MODAL_MOVE_SPEED is used as a time
    // in seconds; waiting it out puts the view at y 0, and later taps land on parts at rest.
    Run(RateView::RATE_MODAL_MOVE_SPEED + 0.1f);
    ASSERT_NEAR(game.views->GetView<BaseView>(EView::RATE)->transform().LocalPosition().y, 0.0f,
                kNear);
    // Opening sends no star event, so those a test finds later come from its own taps.
    EXPECT_TRUE(StarEvents().empty());
  }

  // From the main screen: settings, then the version line tapped until the developer screen
  // opens.
  void OpenDeveloperScreen() {
    Tap(ButtonOf(EView::MAIN, "Settings Button"));
    ASSERT_TRUE(IsOpen(EView::SETTINGS));
    // The number of taps is a setting, so the loop reads it rather than fixing a count.
    for (int i = 0; i < resources.configs.TapToOpenDevelopment(); ++i)
      Tap(ButtonOf(EView::SETTINGS, "App Version"));
    ASSERT_TRUE(IsOpen(EView::DEVELOPMENT));
    auto& view = *game.views->GetView<DevelopmentView>(EView::DEVELOPMENT);
    // Listens to the same event as the game and writes down what the view sent, before the game
    // clamps or ignores the level. It sits on this run's view, so a new run needs it added again.
    view.OnSubmitDevSettings.Add(engine::HandlerId::Key(this), [this](int level, bool clear) {
      submitted.push_back({level, clear});
    });
  }
  // Keyboard text, as SDL delivers it to the window while a field is being edited.
  void Type(const std::string& text) {
    // The event starts zeroed and the copy stops one byte short, so the text stays terminated.
    // SDL's buffer has 32 bytes: longer text is cut to 31.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
    sdlQueue.push_back(e);
    PumpFrame();
  }
  // The tap comes first because the field takes text while it is being edited. With empty text the
  // field is tapped and left as it was.
  void TypeLevel(const std::string& text) {
    TapPart(EView::DEVELOPMENT, "Level Field");
    if (!text.empty()) Type(text);
  }
  std::string LevelFieldText() {
    return Part(EView::DEVELOPMENT, "Level Field").GetComponent<engine::InputField>()->Text();
  }

  // Call before Start. The count is the size of the catalogue, and so the highest level a typed
  // number can lead to.
  void AddLevels(int count) {
    for (int i = 0; i < count; ++i)
      AddLevel({{5, 1, 8}});
  }

  // One request from the developer screen. `level` is -1 when the field was empty and the toggle
  // asked for a clear. The defaulted comparison lets a test check the whole list at once.
  struct Submitted {
    int level;
    bool clear;
    bool operator==(const Submitted&) const = default;
  };
  std::vector<Submitted> submitted;
};

// --- rate screen -------------------------------------------------------------------------------

TEST_F(ModalScreensTest, ThreeStarsSendOneEventAndGoToTheThankYouStateWhereMoreTapsDoNothing) {
  OpenRateScreen();
  TapScreen(ScreenOfPart(Star(3).gameObject()));
  EXPECT_EQ(StarEvents(), std::vector<std::string>{"rate_modal_stars_3"});
  // Stars 1 and 2 light up with star 3, yet one event was sent: lighting the lower stars does not
  // count as a tap on them.
  EXPECT_EQ(StarsOn(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(Title(), "Thanks!");
  EXPECT_EQ(Picture(), engine->graphics.GetSprite("heart"));
  EXPECT_FALSE(Part(EView::RATE, "Stars").ActiveSelf());
  EXPECT_FALSE(Part(EView::RATE, "Later Button").ActiveSelf()) << "hidden at once";
  // A second lock besides hiding the row: the stars refuse input even if the row is shown again,
  // as the end of this test does.
  for (int n = 1; n <= 5; ++n)
    EXPECT_FALSE(Star(n).Interactable()) << n;

  // The later button's move (0.8 s) brings the thanks in (0.8 s more).
  Run(RateView::ANIMATION_TIME + RateView::ANIMATION_TIME + 0.1f);
  EXPECT_NEAR(LocalX(EView::RATE, "Continue Button"), RateView::BUTTON_SHOWN_X, kNear);
  EXPECT_NEAR(LocalX(EView::RATE, "Thank Text"), RateView::TEXT_SHOWN_X, kNear);
  EXPECT_NEAR(LocalY(EView::RATE, "Panel"), RateView::THANKS_PANEL_Y, kNear);
  EXPECT_NEAR(LocalX(EView::RATE, "Rate Button"), RateView::RATE_BUTTON_HIDDEN_X, kNear);

  // The stars take no more: a tap on a hidden row, even with the row shown again, sends
  // nothing and changes nothing.
  Part(EView::RATE, "Stars").SetActive(true);
  // Star 5 would light more stars and star 1 would put some out, so a tap taken either way would
  // show.
  TapScreen(ScreenOfPart(Star(5).gameObject()));
  TapScreen(ScreenOfPart(Star(1).gameObject()));
  EXPECT_EQ(StarEvents(), std::vector<std::string>{"rate_modal_stars_3"});
  EXPECT_EQ(StarsOn(), (std::vector<bool>{true, true, true, false, false}));

  TapPart(EView::RATE, "Continue Button");
  Run(RateView::RATE_MODAL_MOVE_SPEED + 0.1f);
  EXPECT_FALSE(Active(EView::RATE));
  // With the screen gone, the zone that takes the player's shots is on again.
  EXPECT_TRUE(TouchZone().gameObject().ActiveSelf());
}

TEST_F(ModalScreensTest, FiveStarsGrowThePanelIntoTheRateOfferWhichSlidesInAfterTheMove) {
  OpenRateScreen();
  TapScreen(ScreenOfPart(Star(5).gameObject()));
  EXPECT_EQ(StarEvents(), std::vector<std::string>{"rate_modal_stars_5"});
  EXPECT_EQ(StarsOn(), (std::vector<bool>(5, true)));
  EXPECT_FALSE(Part(EView::RATE, "Hint").ActiveSelf()) << "the tap it asked for came";

  // The moves overlap, so the checks follow a clock. At 0.85 s after the tap the panel's size, the
  // content and the later button are in place; at 1.7 s the offer is in; at 2.2 s the panel's own
  // 2 s move is over.
  Run(RateView::ANIMATION_TIME + 0.05f);
  EXPECT_NEAR(PanelSize().x, RateView::RATE_PANEL_SIZE.x, kNear);
  EXPECT_NEAR(PanelSize().y, RateView::RATE_PANEL_SIZE.y, kNear);
  EXPECT_NEAR(LocalY(EView::RATE, "Content"), RateView::RATE_CONTENT_Y, kNear);
  EXPECT_NEAR(LocalY(EView::RATE, "Later Button"), RateView::RATE_LATER_Y, kNear);
  // The panel itself takes 2 s to get down; the offer has only begun to slide in.
  EXPECT_GT(LocalY(EView::RATE, "Panel"), RateView::RATE_PANEL_Y + 1.0f);
  EXPECT_LT(LocalX(EView::RATE, "Rate Button"), RateView::BUTTON_SHOWN_X - 100.0f);

  Run(RateView::ANIMATION_TIME + 0.05f);
  EXPECT_NEAR(LocalX(EView::RATE, "Rate Button"), RateView::BUTTON_SHOWN_X, kNear);
  EXPECT_NEAR(LocalX(EView::RATE, "Rate Text"), RateView::TEXT_SHOWN_X, kNear);
  Run(0.5f);
  EXPECT_NEAR(LocalY(EView::RATE, "Panel"), RateView::RATE_PANEL_Y, kNear);
  EXPECT_NE(Title(), "Thanks!");
  // Unlike the thanks state, the offer keeps this button, which is the way out without rating.
  EXPECT_TRUE(Part(EView::RATE, "Later Button").ActiveSelf());

  TapPart(EView::RATE, "Later Button");
  Run(RateView::RATE_MODAL_MOVE_SPEED + 0.1f);
  EXPECT_FALSE(Active(EView::RATE));
}

TEST_F(ModalScreensTest, ARateThenACloseOneSecondLaterStartsTheReviewButNeverThanks) {
  OpenRateScreen();
  TapScreen(ScreenOfPart(Star(5).gameObject()));
  // Both 0.8 s animations plus a margin, 1.7 s in all: the rate button has slid in and can be
  // tapped where it rests.
  Run(2.0f * RateView::ANIMATION_TIME + 0.1f);
  TapPart(EView::RATE, "Rate Button");
  // The review is asked for by the tap itself, not by the later switch to the thanks.
  EXPECT_EQ(Review().RequestCount(), 1);
  Run(1.0f);
  TapPart(EView::RATE, "Later Button");  // the mediator hides the screen: Close
  // The slide out is checked from both sides: still there 0.1 s before its end, gone 0.05 s after
  // it.
  Run(RateView::RATE_MODAL_MOVE_SPEED - 0.1f);
  EXPECT_TRUE(Active(EView::RATE)) << "still sliding out";
  Run(0.15f);
  EXPECT_FALSE(Active(EView::RATE));
  // Long enough for the pending switch to the thanks to have come due. The close must have
  // cancelled it, so title and picture stay as they were.
  Run(3.0f);
  EXPECT_NE(Title(), "Thanks!");
  EXPECT_EQ(Picture(), engine->graphics.GetSprite("star"));
  EXPECT_EQ(Review().RequestCount(), 1);
}

// The counterpart of the test before: the same taps without the close, which shows that the switch
// does come when nothing stops it.
TEST_F(ModalScreensTest, WithoutACloseTheRateButtonLeadsToThanksTwoSecondsLater) {
  OpenRateScreen();
  TapScreen(ScreenOfPart(Star(5).gameObject()));
  Run(2.0f * RateView::ANIMATION_TIME + 0.1f);
  TapPart(EView::RATE, "Rate Button");
  // Checks 0.1 s before and 0.1 s after the delay pin down when the switch happens.
  Run(RateView::THANKS_SWITCH_DELAY - 0.1f);
  EXPECT_NE(Title(), "Thanks!");
  Run(0.2f);
  EXPECT_EQ(Title(), "Thanks!");
  Run(2.0f * RateView::ANIMATION_TIME + 0.1f);
  EXPECT_NEAR(LocalX(EView::RATE, "Rate Button"), RateView::RATE_BUTTON_HIDDEN_X, kNear);
  EXPECT_NEAR(LocalX(EView::RATE, "Continue Button"), RateView::BUTTON_SHOWN_X, kNear);
  // The offer had made the panel grow. The content keeps its size throughout, so it serves as the
  // measure of the panel's first size.
  EXPECT_NEAR(PanelSize().y,
              Part(EView::RATE, "Content").GetComponent<engine::RectTransform>()->SizeDelta().y,
              kNear)
      << "back to the size it opened with";
}

TEST_F(ModalScreensTest, TheRateScreenComesOncePerInstallNotOnLaterShotsOrRuns) {
  OpenRateScreen();
  // The flag is stored once the screen has opened, before the player answers, so putting it off
  // with the later button counts as shown too.
  EXPECT_TRUE(Storage().IsRateModalShown());
  TapPart(EView::RATE, "Later Button");
  Run(RateView::RATE_MODAL_MOVE_SPEED + 0.1f);
  ShootAndStop();
  Run(1.0f);
  EXPECT_FALSE(Active(EView::RATE)) << "the second shot";

  // The same player's stores in a new run: level 1 again, its first shot again.
  game = {};
  // The pointers in `game` lead into this engine's scene, so they are cleared before it goes.
  engine.reset();
  // `true` keeps the stores, and with them the flag that holds the screen back.
  Start(true);
  PlayFromMain();
  ShootAndStop();
  Run(1.0f);
  EXPECT_FALSE(Active(EView::RATE));
}

// A star left on is switched off by the first tap: no event, but the state still follows.
struct SwitchOffCase {
  // The star that is on beforehand and then tapped.
  int star;
  // True when the tap leads to the rate offer, false when it leads to the thanks.
  bool rateOffer;
};

// GoogleTest finds this by argument lookup and names the case in a failure, where it would
// otherwise print the raw bytes.
void PrintTo(const SwitchOffCase& c, std::ostream* os) {
  *os << "star " << c.star;
}

class RateSwitchOffTest : public ModalScreensTest,
                          public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(RateSwitchOffTest, SendsNoEventAndStillMovesOn) {
  OpenRateScreen();
  // Without notifying, so the setup neither sends an event nor starts the move. The tap that
  // follows then switches the star off instead of on.
  Star(GetParam().star).SetIsOnWithoutNotify(true);
  TapScreen(ScreenOfPart(Star(GetParam().star).gameObject()));
  EXPECT_TRUE(StarEvents().empty());
  EXPECT_FALSE(Star(GetParam().star).IsOn());
  // One animation is enough here: the panel reaches the offer's size within it, and the thanks
  // title is set at the tap.
  Run(RateView::ANIMATION_TIME + 0.05f);
  if (GetParam().rateOffer) {
    EXPECT_NEAR(PanelSize().y, RateView::RATE_PANEL_SIZE.y, kNear);
    EXPECT_NE(Title(), "Thanks!");
  } else {
    EXPECT_EQ(Title(), "Thanks!");
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, RateSwitchOffTest,
                         ::testing::Values(SwitchOffCase{5, true}, SwitchOffCase{2, false}),
                         [](const ::testing::TestParamInfo<SwitchOffCase>& p) {
                           // GoogleTest allows letters, digits and underscores in these names and
                           // wants them unique: "Star5" and "Star2".
                           return "Star" + std::to_string(p.param.star);
                         });

// --- developer screen ----------------------------------------------------------------------------

TEST_F(ModalScreensTest, ATypedLevelIsPlayedNextAndClosesTheScreen) {
  // Fifteen levels, so 12 lies inside the catalogue and is stored as typed.
  AddLevels(15);
  Start();
  OpenDeveloperScreen();
  TypeLevel("1a2");  // the field takes digits only
  EXPECT_EQ(LevelFieldText(), "12");
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  EXPECT_EQ(submitted, (std::vector<Submitted>{{12, false}}));
  Run(0.2f);
  EXPECT_FALSE(IsOpen(EView::DEVELOPMENT));
  EXPECT_FALSE(IsOpen(EView::SETTINGS));
  EXPECT_TRUE(IsOpen(EView::MAIN));
  EXPECT_EQ(Storage().CurrentLevel(), 12);
  // A typed level leads back to the main screen; quitting belongs to the empty field.
  EXPECT_FALSE(engine->QuitRequested());
}

struct SubmitCase {
  const char* name;
  // Must be a whole number, since the test reads it with std::stoi to know what the view should
  // send.
  const char* typed;
  int storedLevel;  // after the submit; the catalogue has 15 levels and level 4 is current
};

void PrintTo(const SubmitCase& c, std::ostream* os) {
  *os << c.name;
}

class DeveloperLevelTest : public ModalScreensTest,
                           public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(DeveloperLevelTest, LevelsOutsideTheCatalogueAreClampedOrLeftAlone) {
  AddLevels(15);
  Start();
  // Level 4 tells "left alone" from "clamped": on level 1, a zero raised to 1 would look the same
  // as a zero ignored.
  Storage().SetCurrentLevel(4);
  OpenDeveloperScreen();
  TypeLevel(GetParam().typed);
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  ASSERT_EQ(submitted.size(), 1u);
  // The view passes the number on as typed, 99 or -3. Fitting it to the catalogue happens after
  // that, so the request and the stored level can differ.
  EXPECT_EQ(submitted[0].level, std::stoi(GetParam().typed));
  Run(0.2f);
  EXPECT_EQ(Storage().CurrentLevel(), GetParam().storedLevel);
  EXPECT_FALSE(IsOpen(EView::DEVELOPMENT));
  EXPECT_FALSE(IsOpen(EView::SETTINGS));
  EXPECT_FALSE(engine->QuitRequested());
}

// Too high goes down to the last level, 15; zero and below change nothing, so the current level 4
// stays.
INSTANTIATE_TEST_SUITE_P(Levels, DeveloperLevelTest,
                         ::testing::Values(SubmitCase{"BeyondTheCatalogue", "99", 15},
                                           SubmitCase{"Zero", "0", 4},
                                           SubmitCase{"Negative", "-3", 4}),
                         [](const ::testing::TestParamInfo<SubmitCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(ModalScreensTest, TextThatIsNoWholeNumberDoesNothing) {
  AddLevels(3);
  Start();
  OpenDeveloperScreen();
  auto& field = *Part(EView::DEVELOPMENT, "Level Field").GetComponent<engine::InputField>();
  TypeLevel("-");  // all that typing can make of it
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  // A field with unusable text is not an empty field: no request, no quit, and the screen stays
  // open for another try.
  EXPECT_TRUE(submitted.empty());
  EXPECT_TRUE(IsOpen(EView::DEVELOPMENT));
  EXPECT_FALSE(engine->QuitRequested());
  // A parser that stops at the first odd character would read 4 here, so this checks that the
  // whole text has to be a number.
  field.SetText("4 2");  // pasted
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  EXPECT_TRUE(submitted.empty());
  EXPECT_TRUE(IsOpen(EView::DEVELOPMENT));
  EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(ModalScreensTest, AnEmptyFieldWithTheToggleOnClearsTheProgressAndQuitsCleanly) {
  // Declared before the stores are opened in it, and used again after they close: this test looks
  // at the files a run leaves behind.
  testing::TempFolder folder("salvo-flow-devclear");
  AddLevels(5);
  stores = OpenPlayerStores(folder.path());
  // Gives the clear something to remove from the credentials, which live in a file of their own.
  stores.credentials->SetString(StorageController::ACCESS_TOKEN_KEY, "token");
  Start(true);
  Storage().SetCurrentLevel(3);
  Storage().UpdateLevelInLevelList(Level(1, 3));
  Storage().IncreaseCurrentLevel();  // also keeps a last good copy
  // Another thread writes the copy, so without this wait the check below could look too early.
  stores.settings->WaitWritten();    // made by the store's writer
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "player.db.backup"));
  OpenDeveloperScreen();
  TapPart(EView::DEVELOPMENT, "Clear Progress");
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  // -1 stands for "no level typed"; the toggle alone makes this a request.
  EXPECT_EQ(submitted, (std::vector<Submitted>{{-1, true}}));
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(engine->ExitCode(), 0);

  // The run ends as the program's does: scene, then stores.
  game = {};
  // The scene works on the stores through plain pointers, so the engine goes first. Closing the
  // stores then finishes the files before they are opened again below.
  engine.reset();
  stores = {};
  // The backup has to go as well, since it still held the old progress.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "player.db.backup"));
  engine::KeyValueStore settings(folder.path() / PlayerStores::SETTINGS_FILE);
  EXPECT_FALSE(settings.HasKey(StorageController::GAME_KEY));
  EXPECT_FALSE(settings.HasKey(StorageController::LEVELS_KEY));
  EXPECT_FALSE(settings.HasKey(StorageController::CLEARING_PROGRESS_KEY));
  engine::CredentialStore credentials(folder.path() / PlayerStores::CREDENTIALS_FILE);
  EXPECT_FALSE(credentials.HasKey(StorageController::ACCESS_TOKEN_KEY));
}

TEST_F(ModalScreensTest, AnEmptyFieldWithTheToggleOffQuitsWithoutARequest) {
  AddLevels(3);
  Start();
  Storage().SetCurrentLevel(2);
  OpenDeveloperScreen();
  TapPart(EView::DEVELOPMENT, "Confirm Button");
  // No level and no clear, so there is nothing to ask for. The screen just quits, and the stored
  // level stays 2.
  EXPECT_TRUE(submitted.empty());
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(engine->ExitCode(), 0);
  EXPECT_EQ(Storage().CurrentLevel(), 2);
}

TEST_F(ModalScreensTest, TheTestExceptionIsReportedWithWhereItCameFromAndTheGameGoesOn) {
  AddLevels(3);
  Start();
  OpenDeveloperScreen();
  std::vector<std::string> warnings;
  std::vector<engine::CallbackFailure> failures;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  // SetReporter hands back the reporter it replaces, kept here to be put back.
  engine::CallbackGuard::Reporter previous = engine::CallbackGuard::SetReporter(
      [&](const engine::CallbackFailure& failure) { failures.push_back(failure); });
  const double before = engine->time.UnscaledTime();
  TapPart(EView::DEVELOPMENT, "Test Crash Button");
  // Put back before the first ASSERT, which may leave the test early: the reporter above writes to
  // a local list that would then be gone.
  engine::CallbackGuard::SetReporter(std::move(previous));

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, DevelopmentView::TEST_EXCEPTION_MESSAGE);
  EXPECT_NE(failures[0].where.find("UI listener"), std::string::npos) << failures[0].where;
  // The path of objects down to the button tells which listener threw.
  EXPECT_NE(failures[0].where.find("Development View/Tools Card/Test Crash Button"),
            std::string::npos)
      << failures[0].where;
  // The test's reporter writes no line itself, so this one comes from the guard's own path, and it
  // comes once.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(DevelopmentView::TEST_EXCEPTION_MESSAGE), std::string::npos);
  EXPECT_NE(warnings[0].find("Test Crash Button"), std::string::npos);

  // The frame finished and the next ones run: the screen still answers its buttons.
  EXPECT_GT(engine->time.UnscaledTime(), before);
  Run(0.5f);
  EXPECT_TRUE(IsOpen(EView::DEVELOPMENT));
  TapPart(EView::DEVELOPMENT, "Close Button");
  EXPECT_FALSE(IsOpen(EView::DEVELOPMENT));
  EXPECT_TRUE(IsOpen(EView::SETTINGS)) << "its own close leaves the settings under it";
}

// --- debug screen --------------------------------------------------------------------------------

TEST_F(ModalScreensTest, TheMetricLinesAreWrittenOnceAndTheGamesLinesKeepTheirOrder) {
  AddLevels(3);
  Start();
  // The start's own lines: the backend client's advertising id, from its token flow and from
  // the device registration.
  const std::string start = game.views->GetView<DebugView>(EView::DEBUG)->Text();
  EXPECT_EQ(start.rfind("AdId (InitTokens) ", 0), 0u) << start;
  // The event is fired by hand. The id goes after the start's lines, followed by an empty line
  // like each other entry.
  game.api->OnAdvertisingIdE.Invoke("38400000-8cf0-11bd-b23e-10b96e40000d");
  OpenDeveloperScreen();
  TapPart(EView::DEVELOPMENT, "Open Debug Button");
  ASSERT_TRUE(IsOpen(EView::DEBUG));
  // Three measurements of the same 540 by 960 window, added when the screen is first opened.
  const std::string metrics =
      "width: 540, height: 960\n\n(SafeArea) width: 540, height: 960\n\n"
      "(Resolution) width: 540, height: 960\n\n";
  auto& debug = *game.views->GetView<DebugView>(EView::DEBUG);
  EXPECT_EQ(debug.Text(), start + "38400000-8cf0-11bd-b23e-10b96e40000d\n\n" + metrics);
  // Shown as kept, but for the breaks that fit long lines to the card (a break may take a
  // space's place).
  auto unbroken = [](std::string text) {
    // Both are taken out, as a wrapped line may have a break where a space was. What is left must
    // match letter for letter.
    std::erase(text, '\n');
    std::erase(text, ' ');
    return text;
  };
  const std::string shown = Part(EView::DEBUG, "Text").GetComponent<engine::Label>()->Text();
  EXPECT_EQ(unbroken(shown), unbroken(debug.Text()));
  // More breaks on the label than in the kept text: wrapping did take place, and the kept text was
  // not changed by it.
  EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'),
            std::count(debug.Text().begin(), debug.Text().end(), '\n'));

  TapPart(EView::DEBUG, "Close Button");
  EXPECT_FALSE(IsOpen(EView::DEBUG));
  // The link arrives while the screen is closed and must still be kept.
  game.scene->Find("Managers")
      ->GetComponent<SocialManager>()
      ->OnDeepLink.Invoke("salvo://play?campaignid=7");
  TapPart(EView::DEVELOPMENT, "Open Debug Button");
  ASSERT_TRUE(IsOpen(EView::DEBUG));
  // The second opening adds no new measurements: they stand once, and the link's line follows
  // them.
  EXPECT_EQ(debug.Text(), start + "38400000-8cf0-11bd-b23e-10b96e40000d\n\n" + metrics +
                              "AbsoluteURL => salvo://play?campaignid=7\n\n");
}

TEST_F(ModalScreensTest, AddTextOfOneLetterGivesThatLetterAndTwoLineBreaks) {
  AddLevels(1);
  Start();
  auto& debug = *game.views->GetView<DebugView>(EView::DEBUG);
  const std::string start = debug.Text();
  // Added to the end of the kept text, after what the start wrote.
  debug.AddText("a");
  EXPECT_EQ(debug.Text(), start + "a\n\n");
  // The field is a text of its own: it holds just this entry, without the lines kept above.
  debug.AddTextToField("b");
  EXPECT_EQ(debug.FieldText(), "b\n\n");
}

}  // namespace
}  // namespace salvo::testing
