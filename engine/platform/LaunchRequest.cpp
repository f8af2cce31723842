#include "engine/platform/LaunchRequest.h"

namespace engine {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 (overlong forms,
// surrogates and code points past U+10FFFF are not well formed).
size_t SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

const std::string* LaunchRequest::Extra(std::string_view name) const {
  for (const auto& [key, value] : extras)
    if (key == name) return &value;
  return nullptr;
}

void LaunchRequest::SetExtra(std::string_view name, std::string value) {
  for (auto& [key, old] : extras) {
    if (key == name) {
      old = std::move(value);
      return;
    }
  }
  extras.emplace_back(std::string(name), std::move(value));
}

bool LaunchRequest::ValidExtraName(std::string_view name) {
  if (name.empty() || name.size() > kMaxExtraNameBytes) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string LaunchRequest::Clean(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = SequenceLength(text.substr(at));
    if (length == 0) {
      clean += kReplacement;
      ++at;
      continue;
    }
    const unsigned char b0 = static_cast<unsigned char>(text[at]);
    if (length == 1 && (b0 < 0x20 || b0 == 0x7F))
      clean += kReplacement;  // a line break or escape would pose as more lines or markup
    else
      clean.append(text.substr(at, length));
    at += length;
  }
  return clean;
}

}  // namespace engine
