#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace salvo {

// "line L, column C" (1-based) of the byte before `byte`, the way a JSON parser reports where
// it stopped, so an error can point at the spot without quoting the text around it.
std::string TextPosition(std::string_view text, size_t byte);

}  // namespace salvo
