/*
 * Reads a content file into a JSON document, passing a read error on unchanged, and shortens
 * floats for writing.
 */
#include "content/JsonReader.h"

#include <charconv>
#include <cstdlib>

#include "content/AtomicFile.h"
#include "content/JsonText.h"

namespace salvo {

double JsonReader::Clean(float value) {
  char buffer[32];
  // The shortest digits that restore the float are reparsed as a double. to_chars writes no
  // terminator, so one byte is held back for it.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

engine::Result<JsonReader::Json> JsonReader::Parse(const std::filesystem::path& file) {
  engine::Result<std::string> text = AtomicFile::Read(file);
  if (!text.Ok()) return std::move(text).Error();
  engine::Result<Json> document = ParseJsonText<Json>(text.Value(), /*ignoreComments=*/true);
  if (!document.Ok()) {
    const engine::Error& error = document.Error();
    return engine::Error{file.string(), error.place, "not valid JSON (" + error.message + ")"};
  }
  return document;
}

}  // namespace salvo
