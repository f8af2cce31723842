#include "engine/platform/App.h"

namespace engine {

App::App(RunOptions options, FontSettings fonts)
    : options_(std::move(options)), fonts_(std::move(fonts)), engine_(std::make_unique<Engine>()) {}
App::~App() = default;
int App::Run(const Builder&) {
  return 0;
}

}  // namespace engine
