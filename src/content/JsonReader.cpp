#include "content/JsonReader.h"

#include <charconv>
#include <cstdlib>

#include "content/AtomicFile.h"
#include "content/JsonText.h"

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
  if (auto error = ParseJsonText(text, document, /*ignoreComments=*/true))
    return ContentError{file.string(), error->where, "not valid JSON (" + error->reason + ")"};
  return std::nullopt;
}

}  // namespace salvo
