#include <cstdio>

#include "content/Configs.h"

int main() {
  // A broken settings file is a packaging fault: say which file and field, and stop.
  salvo::Configs::LoadResult settings = salvo::Configs::Load(salvo::Configs::DefaultSettingsPath());
  if (!settings) {
    std::fprintf(stderr, "salvo: %s\n", settings.error.c_str());
    return 1;
  }
  std::puts("salvo");
  return 0;
}
