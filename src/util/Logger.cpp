#include "util/Logger.h"
