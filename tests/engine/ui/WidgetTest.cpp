/*
 * Tests buttons, toggles, sliders and input fields mostly the way a player reaches them: a press
 * at a screen point, a frame, then a look at the widget's state and at what its listeners were
 * told. WidgetTest has a canvas ready before a test body starts, and SliderTest adds a slider with
 * a fill to it. The canvas widgets sit at the centre, so a press at (360, 640) lands on them. Many
 * checks are about silence: a listener that must not run, or a change that must not be reported.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

class WidgetTest : public UiTest {
 protected:
  // The base fixture is built first, so its scene exists when the canvas is made. `canvas` is a
  // reference and has to be bound here.
  WidgetTest() : canvas(MakeCanvas()) {}
  static Vec2 At(float x, float y) { return {x, 1280 - y}; }

  // With no `pos` the button spans x 260..460 and y 600..680 on the canvas.
  Button& MakeButton(const char* name, Vec2 pos = {}) {
    return Box(canvas, name, {0.5f, 0.5f}, pos, {200, 80}).AddComponent<Button>();
  }

  Canvas& canvas;
  int clicks = 0;
};

TEST_F(WidgetTest, ButtonRunsItsListenersOnClickUntilTheyAreRemoved) {
  Button& button = MakeButton("play");
  std::vector<int> order;
  button.onClick.AddListener([&] { order.push_back(1); });
  button.onClick.AddListener([&] { order.push_back(2); });
  Tap(At(360, 640));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  button.onClick.RemoveAllListeners();
  Tap(At(360, 640));
  // Still the two entries of the first tap: the second one added nothing.
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST_F(WidgetTest, ButtonsThatCannotBeUsedDoNotFire) {
  Button& button = MakeButton("play");
  button.onClick.AddListener([&] { ++clicks; });
  GameObject& go = button.gameObject();

  go.SetActive(false);
  Tap(At(360, 640));
  button.Press();  // not from code either
  EXPECT_EQ(clicks, 0);

  go.SetActive(true);
  Down(At(360, 640));
  go.SetActive(false);  // the screen closes while the finger is down
  // A frame passes with the button hidden, and it is back before the release. The press must be
  // forgotten by then, as showing the button again must not revive it.
  engine.Frame(1.0f / 60.0f);
  go.SetActive(true);
  Up(At(360, 640));
  EXPECT_EQ(clicks, 0);

  button.SetInteractable(false);
  Tap(At(360, 640));
  button.SetInteractable(true);
  button.SetEnabled(false);
  Tap(At(360, 640));
  button.SetEnabled(true);
  // The group sits on the canvas object, the button's parent, so its setting has to reach down to
  // the children.
  auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  Tap(At(360, 640));
  EXPECT_EQ(clicks, 0);
  group.SetInteractable(true);
  // This last tap shows that each block was lifted again. Without it, a button that never fires
  // would pass all the checks above.
  Tap(At(360, 640));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ListenerOfADestroyedOwnerIsSkipped) {
  Button& button = MakeButton("play");
  GameObject& screen = scene.CreateObject("screen");
  // The recorder serves only as the listener's owner and gets no pointer event here, so it needs
  // no log.
  auto& owner = screen.AddComponent<Recorder>(nullptr);
  button.onClick.AddListener(owner, [&] { ++clicks; });
  scene.Destroy(&screen);
  engine.Frame(1.0f / 60.0f);
  // The button lives on another object and still takes the tap; only the listener tied to the
  // destroyed owner drops out.
  Tap(At(360, 640));
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, PressedButtonShowsItsPressedState) {
  Button& button = MakeButton("play");
  button.SetPressedScale(0.9f);
  Image& image = *button.gameObject().GetComponent<Image>();
  Down(At(360, 640));
  EXPECT_TRUE(button.IsPressed());
  // One frame after the press the tint is already the full pressed colour, which leaves no time
  // for a fade.
  EXPECT_EQ(image.Tint(), button.Colors().pressed);
  EXPECT_FLOAT_EQ(button.rectTransform().DisplayScale(), 0.9f);
  Up(At(360, 640));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_FLOAT_EQ(button.rectTransform().DisplayScale(), 1.0f);
  button.SetInteractable(false);
  // No frame runs in between, so the tint has to be right as soon as the setter returns.
  EXPECT_EQ(image.Tint(), button.Colors().disabled);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndReportsChanges) {
  GameObject& go = Box(canvas, "sound", {0.5f, 0.5f}, {}, {120, 60});
  GameObject& check = Box(go, "check", {0.5f, 0.5f}, {}, {40, 40});
  Toggle& toggle = go.AddComponent<Toggle>();
  toggle.SetGraphic(check.GetComponent<Image>());
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(check.GetComponent<Image>()->Enabled());

  Tap(At(360, 640));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.GetComponent<Image>()->Enabled());
  Tap(At(360, 640));
  toggle.SetIsOn(false);  // no change, no event
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  // The first tap gives true, the second false, and SetIsOn(true) gives true. The repeated false
  // and the quiet change add nothing.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(check.GetComponent<Image>()->Enabled());

  go.SetActive(false);
  toggle.SetIsOn(true);  // hidden: changes quietly
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(seen.size(), 3u);
}

class SliderTest : public WidgetTest {
 protected:
  // The nesting is slider, fill area, fill. The area takes the slider's whole rect, so the fill's
  // anchors are fractions of the slider's width.
  SliderTest() {
    GameObject& go = Box(canvas, "slider", {0.5f, 0.5f}, {}, {400, 40});
    GameObject& area = Box(go, "fillArea", {}, {}, {}, false);
    area.GetComponent<RectTransform>()->Stretch();
    GameObject& fill = Box(area, "fill", {}, {}, {}, true);
    // With no size of its own the fill is as wide as its anchors span: from 0 to 0.25 that is 100
    // of 400.
    fill.GetComponent<RectTransform>()->SetSizeDelta({});
    slider = &go.AddComponent<Slider>();
    slider->SetFillRect(fill.GetComponent<RectTransform>());
    slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
  }
  Slider* slider;
  std::vector<float> seen;
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedToWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float in, out;
  };
  // Halves go to the even neighbour: 42.5 becomes 42, but 43.5 becomes 44. An input of 3 in 10..20
  // is held at the lower limit, 10.
  const Case cases[] = {
      {0, 100, false, 42.25f, 42.25f}, {0, 100, false, -5, 0},    {0, 100, false, 250, 100},
      {0, 100, true, 42.4f, 42},       {0, 100, true, 42.5f, 42}, {0, 100, true, 43.5f, 44},
      {0, 100, true, 99.9f, 100},      {10, 20, true, 3, 10},     {0, 1, false, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.min << ".." << c.max << " whole " << c.whole << " in " << c.in);
    // Rounding goes off before the range changes, and the minimum is set before the maximum. Going
    // from 10..20 to 0..1 the other way round would put a maximum of 1 below a minimum of 10.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->Value(), c.out);
  }
  // The last case left the range at 0..1, so it is set anew. 25 in 0..100 is 0.25, which is also
  // where the fill must end.
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(false);
  slider->SetValue(25);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.25f);
}

TEST_F(SliderTest, NotifiesOnlyRealChangesAndNotWhenAskedNotTo) {
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  // The changes of range and rounding above may have reported a value; only what follows counts.
  seen.clear();
  slider->SetValue(30);
  slider->SetValue(30.2f);  // rounds to the same value
  slider->SetValueWithoutNotify(70);
  slider->SetValue(200);
  // 30 is reported, 30.2 rounds back to 30, 70 is set quietly, and 200 is held at 100.
  EXPECT_EQ(seen, (std::vector<float>{30, 100}));
  // Turning whole numbers off later keeps fractions from then on.
  slider->SetWholeNumbers(false);
  slider->SetValue(86.05f);
  EXPECT_FLOAT_EQ(slider->Value(), 86.05f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAtOnce) {
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // The slider spans x 160..560 on the canvas.
  Down(At(260, 640));
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);  // 100 / 400 of the way: 2.5, halves to even
  Move(At(262, 640));                      // dragging starts without a threshold
  // 102 / 400 x 10 = 2.55, which rounds to 3, so a move of two pixels is enough to change the
  // value.
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
  Move(At(900, 640));
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
  Up(At(900, 640));
  slider->SetInteractable(false);
  // The press is at the slider's left end and would give 0 if it were still taken.
  Down(At(160, 640));
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST_F(WidgetTest, InputFieldTakesKeyboardTextWhileSelected) {
  GameObject& go = Box(canvas, "field", {0.5f, 0.5f}, {}, {400, 80});
  GameObject& text = Box(go, "text", {0.5f, 0.5f}, {}, {380, 60}, false);
  Label& label = text.AddComponent<Label>();
  InputField& field = go.AddComponent<InputField>();
  field.SetTextComponent(&label);
  field.SetCharacterLimit(6);
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  engine.input.PushText("ignored");  // nothing selected yet
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(field.Text(), "");
  EXPECT_FALSE(engine.input.WantsTextInput());

  Tap(At(360, 640));
  EXPECT_TRUE(field.IsFocused());
  EXPECT_TRUE(engine.input.WantsTextInput());
  engine.input.PushText("h\xC3\xA9llo wide");  // é is one character
  // Text and key wait for the same frame and must be handled in the order they were pushed, or
  // Backspace would find nothing to remove.
  engine.input.PushKey(Key::Backspace);
  engine.Frame(1.0f / 60.0f);
  // The limit of 6 counts characters, not bytes: "héllo " with its space is kept, and Backspace
  // takes the space. Six bytes would end at the "o", and Backspace would leave "héll".
  EXPECT_EQ(field.Text(), "h\xC3\xA9llo");
  engine.input.PushKey(Key::Enter);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9llo"}));
  EXPECT_EQ(label.Text(), "h\xC3\xA9llo");

  Tap(At(360, 640));
  Tap(At(50, 50));  // pressing elsewhere ends the edit
  // Nothing was typed in the second edit, yet its end is reported too.
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_FALSE(engine.input.WantsTextInput());
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Buttons also live on world objects (picked through their colliders).
TEST_F(WidgetTest, AWorldButtonKeepsItsPlaceAndClicks) {
  GameObject& go = scene.CreateObject("bomb");
  go.transform().SetLocalPosition({1.5f, -3.0f});
  Button& button = go.AddComponent<Button>();
  button.onClick.AddListener([&] { ++clicks; });
  // The picker gets the screen point, with y down, and answers null where nothing is hit. Here the
  // bomb takes everything below y 1000, so the tap at 1100 finds it.
  engine.input.Events().SetWorldPicker([&](Vec2 p) { return p.y > 1000 ? &go : nullptr; });
  Tap({100, 1100});
  EXPECT_EQ(clicks, 1);
  // Adding a button must not turn the bomb into a UI element: it gets no RectTransform, and its
  // position stays as it was set.
  EXPECT_EQ(go.GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(go.transform().LocalPosition(), (Vec2{1.5f, -3.0f}));
}

}  // namespace
}  // namespace uitest
