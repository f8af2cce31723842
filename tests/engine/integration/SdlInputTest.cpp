// SDL's events as the window delivers them, turned into the engine's input. The events are
// made by hand: no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/SdlInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestKit.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Every frame in this file lasts one sixtieth of a second.
constexpr float kDt = 1.0f / 60.0f;

// Takes wheel steps and, once pressed (selected), keyboard text and keys.
class Sink : public Component,
             public IScrollHandler,
             public ISelectHandler,
             public ITextInputHandler {
 public:
  // The log is borrowed, not owned: Sink and the Recorder beside it append to the same vector, so
  // their entries keep one common order.
  explicit Sink(Log* log) : log_(log) {}
  // The casts drop fractions toward zero, so a step smaller than one would be logged as 0.
  void OnScroll(PointerEventData& d) override {
    log_->push_back("scroll " + std::to_string(static_cast<int>(d.scrollDelta.x)) + "," +
                    std::to_string(static_cast<int>(d.scrollDelta.y)));
  }
  // Nothing here clears the flag again, so after the first press WantsText stays true for the rest
  // of the test.
  void OnSelect() override { selected = true; }
  void OnTextInput(std::string_view utf8) override { log_->push_back("text " + std::string(utf8)); }
  // Whatever is neither Backspace nor Enter is logged as "escape", so a stray key would show up as
  // an extra "escape" entry.
  void OnKey(Key key) override {
    log_->push_back(key == Key::Backspace ? "backspace" : key == Key::Enter ? "enter" : "escape");
  }
  bool WantsText() const override { return selected; }
  bool selected = false;

 private:
  Log* log_;
};

// Builds a canvas with one 400 by 400 field and lets tests feed it SDL events. The window is 1080
// wide with a 270 px bar on each side, which leaves a screen 540 wide; window point (540, 480) is
// screen point (270, 480), inside the field.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() {
    GameObject& c = scene.CreateObject("canvas");
    RectTransform::Of(c);
    c.AddComponent<Canvas>();
    target = &scene.CreateObject("field", &c.transform());
    RectTransform::Of(*target).SetSizeDelta({400, 400});
    target->AddComponent<Image>();
    target->AddComponent<uitest::Recorder>(&log);
    sink = &target->AddComponent<Sink>(&log);
  }

  // Gives each event a frame of its own, since Handle only takes the event in and the frame
  // delivers it. Tests that need two events in one frame call input.Handle themselves.
  void Feed(const SDL_Event& e) {
    input.Handle(e, window);
    engine.Frame(kDt);
  }
  // The zeroed event leaves `which` at 0, so it counts as a real mouse and not as one emulated
  // from touch.
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, not as pixels: 0.5 of 1080 is 540.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }
  // Copies at most one byte less than the buffer; the zeroed event supplies the terminator. Longer
  // text would be cut, possibly inside a character.
  static SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
  }

  // Must stay ahead of scene and input, which are built from it in order of declaration.
  Engine engine;
  Scene& scene = engine.CreateScene("input");
  SdlInput input{engine};
  // Twice the screen's width: the screen sits in the middle with 270 px bars.
  Vec2 window{1080, 960};
  // Both pointers are set in the constructor and refer to objects that the scene owns.
  GameObject* target = nullptr;
  Sink* sink = nullptr;
  Log log;
};

TEST_F(SdlInputTest, MouseWindowCoordinatesBecomeScreenPixels) {
  EXPECT_EQ(input.ToScreen({270, 0}, window), (Vec2{0, 0}));
  EXPECT_EQ(input.ToScreen({540, 480}, window), (Vec2{270, 480}));
  Feed(Button(SDL_MOUSEBUTTONDOWN, 540, 480));
  // A move of 2 by 1 pixels between press and release must still count as a click, and logs
  // nothing itself.
  Feed(Motion(542, 481));
  Feed(Button(SDL_MOUSEBUTTONUP, 542, 481));
  EXPECT_EQ(log, (Log{"field:Down", "field:Up", "field:Click"}));
  // In the bar beside the screen nothing is pressed.
  log.clear();
  Feed(Button(SDL_MOUSEBUTTONDOWN, 100, 480));
  Feed(Button(SDL_MOUSEBUTTONUP, 100, 480));
  EXPECT_TRUE(log.empty());
}

TEST_F(SdlInputTest, TouchesArePointersFromOneUpAndTheMouseTheyEmulateIsIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
  // SDL also reports a touch as a mouse press. If this one were taken, a second "field:Down" would
  // appear in the log.
  SDL_Event emulated = Button(SDL_MOUSEBUTTONDOWN, 540, 480);
  emulated.button.which = SDL_TOUCH_MOUSEID;
  Feed(emulated);
  Feed(Finger(SDL_FINGERUP, 0, 0.5f, 0.5f));
  EXPECT_EQ(log, (Log{"field:Down", "field:Up", "field:Click"}));
  EXPECT_EQ(target->GetComponent<uitest::Recorder>()->last.pointerId, 1);
  EXPECT_EQ(target->GetComponent<uitest::Recorder>()->last.position, (Vec2{270, 480}));
}

TEST_F(SdlInputTest, WheelScrollsWhatIsUnderTheMouseTheWayTheUserTurnedIt) {
  // The wheel events below set no position, so the pointer has to be brought over the field first.
  Feed(Motion(540, 480));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  Feed(wheel);
  // Only the direction changes and y stays 2, so a flipped wheel must come out as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Feed(wheel);
  Feed(Motion(5, 5));  // over the bar: clamped to the screen's corner, outside the field
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Feed(wheel);
  EXPECT_EQ(log, (Log{"scroll 0,2", "scroll 0,-2"}));
}

TEST_F(SdlInputTest, TextAndEditingKeysGoToTheSelectedField) {
  Feed(Text("lost"));  // nothing selected yet
  Feed(KeyDown(SDLK_BACKSPACE));
  EXPECT_TRUE(log.empty());

  Feed(Button(SDL_MOUSEBUTTONDOWN, 540, 480));
  Feed(Button(SDL_MOUSEBUTTONUP, 540, 480));
  ASSERT_TRUE(sink->selected);
  EXPECT_TRUE(engine.input.WantsTextInput());
  input.SyncTextInput();  // no video subsystem here: only the state is kept
  // Drops the Down, Up and Click entries of the press that selected the field.
  log.clear();
  // The last two bytes are one character in UTF-8; the text must arrive whole, as a single entry.
  Feed(Text("h\xc3\xa9"));
  Feed(KeyDown(SDLK_BACKSPACE));
  Feed(KeyDown(SDLK_BACKSPACE, 1));  // held down: repeats delete
  Feed(KeyDown(SDLK_RETURN));
  Feed(KeyDown(SDLK_RETURN, 1));  // a held Enter submits once
  Feed(KeyDown(SDLK_KP_ENTER));
  Feed(KeyDown(SDLK_ESCAPE));
  // A letter key adds nothing, because letters arrive as SDL_TEXTINPUT events. The two "enter"
  // entries below come from Return and the keypad, not from the repeat.
  Feed(KeyDown(SDLK_a));
  EXPECT_EQ(log, (Log{"text h\xc3\xa9", "backspace", "backspace", "enter", "enter", "escape"}));
}

struct FocusCase {
  const char* name;
  Uint8 event;
  bool routedFirst;  // the press reached the event system before the focus went
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) {
  *os << c.name;
}

class FocusLoss : public SdlInputTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLoss, EndsThePressWithoutAClick) {
  // Calls Handle without a frame so that the case decides whether the press is delivered before
  // focus goes. In the same-frame case both events wait for one frame, and Down and Up must still
  // both come out.
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, 540, 480), window);
  if (GetParam().routedFirst) engine.Frame(kDt);
  Feed(Window(GetParam().event));
  // The release arrives after focus is back; it must not click.
  Feed(Button(SDL_MOUSEBUTTONUP, 540, 480));
  EXPECT_EQ(log, (Log{"field:Down", "field:Up"}));

  // The next press is a normal one.
  log.clear();
  // A full click here shows that no half-finished press was left behind.
  Feed(Button(SDL_MOUSEBUTTONDOWN, 540, 480));
  Feed(Button(SDL_MOUSEBUTTONUP, 540, 480));
  EXPECT_EQ(log, (Log{"field:Down", "field:Up", "field:Click"}));
}

INSTANTIATE_TEST_SUITE_P(
    Events, FocusLoss,
    ::testing::Values(FocusCase{"FocusLostAfterRouting", SDL_WINDOWEVENT_FOCUS_LOST, true},
                      FocusCase{"FocusLostInTheSameFrame", SDL_WINDOWEVENT_FOCUS_LOST, false},
                      FocusCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, true}),
    [](const ::testing::TestParamInfo<FocusCase>& p) { return p.param.name; });

TEST_F(SdlInputTest, TinyWindowsMapToFinitePoints) {
  // Zero sizes would divide by zero in a plain scale, and the long thin ones leave almost nothing
  // but bars.
  for (Vec2 w : {Vec2{0, 0}, Vec2{1, 1}, Vec2{1, 5000}, Vec2{5000, 1}}) {
    Vec2 p = input.ToScreen({0.5f, 0.5f}, w);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << w.x << "x" << w.y;
    // Press and release go through the same mapping with no check on the log; it is enough that
    // the frame survives them.
    input.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), w);
    input.Handle(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), w);
    engine.Frame(kDt);
  }
}

}  // namespace
