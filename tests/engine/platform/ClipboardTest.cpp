// The engine's clipboard: none in a fresh engine (a headless run), SDL's once a window is up.
#include "engine/platform/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(ClipboardTest, AFreshOneHasNoClipboardAndSaysWhy) {
  Clipboard clipboard;
  std::string error;
  EXPECT_FALSE(clipboard.Available());
  EXPECT_FALSE(clipboard.SetText("https://example.org/salvo", error));
  EXPECT_EQ(error, "this run has no clipboard");
}

TEST(ClipboardTest, SdlsTakesTheTextWhileItsVideoIsUp) {
  Clipboard clipboard;
  clipboard.UseSdl();
  std::string error;
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_FALSE(clipboard.SetText("early", error));
  EXPECT_EQ(error, "no clipboard without a window");
  // The tests' video driver is SDL's dummy one, which keeps the text in SDL itself.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_TRUE(clipboard.SetText("https://example.org/salvo", error)) << error;
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "https://example.org/salvo");
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
