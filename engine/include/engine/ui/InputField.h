#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An editable line (or area) of text. A click selects it for editing; keyboard text pushed by
// the platform then goes into it. Enter (single line) or selecting something else ends the
// edit and raises onEndEdit.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  // What typing may put in: anything, or a whole number (digits, a minus sign first).
  enum class ContentType { Standard, IntegerNumber };

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& Text() const { return text_; }
  // Raises onValueChanged when the text changes; cut to the character limit.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // Characters (code points) the field holds at most; 0: no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool v) { multiLine_ = v; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  Label* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Label* label) { textComponent_ = label; }
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g) { placeholder_ = g; }
  bool IsFocused() const { return focused_; }

  // Starts or ends editing from code.
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(Key key) override;
  bool WantsText() const override;

  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::string Limited(std::string text) const;
  void Change(std::string text);
  void EndEdit();
  void RefreshText();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool multiLine_ = false;
  bool readOnly_ = false;
  bool focused_ = false;
  Ref<Label> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace engine
