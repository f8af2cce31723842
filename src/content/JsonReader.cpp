#include "content/JsonReader.h"

#include <charconv>
#include <cstdlib>

#include "content/AtomicFile.h"
#include "util/TextPosition.h"

namespace salvo {

double JsonReader::Clean(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

std::optional<ContentError> JsonReader::Parse(const std::filesystem::path& file, Json& document) {
  std::string text;
  if (auto error = AtomicFile::Read(file, text)) return error;
  try {
    document = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // nlohmann's message starts with its own prefix and position; keep the reason only.
    if (auto pos = what.find(": syntax error"); pos != std::string::npos)
      what = what.substr(pos + 2);
    return ContentError{file.string(), TextPosition(text, e.byte), "not valid JSON (" + what + ")"};
  }
  return std::nullopt;
}

}  // namespace salvo
