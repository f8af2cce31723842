#pragma once

#include "content/LevelsBricksDatabase.h"

namespace salvo {

// A second level database of the same shape; kept as its own type so that a scene can hold
// one apart from the main database.
class LevelsDatabase : public LevelsBricksDatabase {};

}  // namespace salvo
