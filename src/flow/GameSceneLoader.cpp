/*
 * Raises OnSceneLoaded once, even if Start runs again; the flag is set first, so handlers already
 * see IsLoaded() return true.
 */
#include "flow/GameSceneLoader.h"

namespace salvo {

void GameSceneLoader::Start() {
  if (_loaded) return;
  _loaded = true;
  OnSceneLoaded();
}

}  // namespace salvo
