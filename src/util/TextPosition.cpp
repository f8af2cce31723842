/*
 * Counts newlines, and bytes since the last one, to turn an offset into a readable place.
 */
#include "util/TextPosition.h"

#include <algorithm>

namespace salvo {

std::string TextPosition(std::string_view text, size_t byte) {
  size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  std::string out = "line ";
  out += std::to_string(line);
  out += ", column ";
  out += std::to_string(column);
  return out;
}

}  // namespace salvo
