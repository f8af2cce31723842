#pragma once

// Parsing a JSON text with every failure turned into a place and a reason. Included by the
// loaders only: it brings in nlohmann-json.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "util/TextPosition.h"

namespace salvo {

// Why a text is not JSON: an engine::Error whose place is where it stopped being JSON ("line L,
// column C") and whose message is why, in words that quote no part of the text: the files it
// reads may hold secrets. The file is left to the caller.
inline constexpr const char* JSON_NUMBER_OUT_OF_RANGE = "a number out of range";

// The place, and the reason when it is a number out of range (a syntax error is clear enough
// from the place): what the settings and remote loaders put in their one line.
inline std::string NotJsonDetail(const engine::Error& error) {
  return error.message == JSON_NUMBER_OUT_OF_RANGE ? error.place + ": " + error.message
                                                   : error.place;
}

// The whole of `file`, or an error naming the file when it is missing or cannot be read.
inline engine::Result<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return engine::Error{file.string(), "", "file not found"};
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in) return engine::Error{file.string(), "", "cannot read file"};
  return buffer.str();
}

namespace json_text_detail {

// The library's own document builder, but keeping the position of a failure. Its exceptions
// carry a position only for syntax errors; a number beyond a double (1e400) is reported as
// out_of_range without one, and would otherwise escape a caller that expects parse_error.
template <class J>
class PlacedDomParser : public nlohmann::detail::json_sax_dom_parser<J> {
 public:
  explicit PlacedDomParser(J& document)
      : nlohmann::detail::json_sax_dom_parser<J>(document, false) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
    failed = true;
    byte = position;
    tokenLength = lastToken.size();
    id = ex.id;
    what = ex.what();
    return false;
  }

  bool failed = false;
  std::size_t byte = 0;
  std::size_t tokenLength = 0;
  int id = 0;
  std::string what;
};

// The library's reason without its prefix and without the "last read" text it quotes.
inline std::string SyntaxReason(std::string what) {
  if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
  if (auto pos = what.find("; last read:"); pos != std::string::npos) what.resize(pos);
  return what;
}

}  // namespace json_text_detail

// The document `text` holds, or where and why it is not JSON.
template <class J>
engine::Result<J> ParseJsonText(std::string_view text, bool ignoreComments) {
  J document;
  json_text_detail::PlacedDomParser<J> sax(document);
  const bool ok =
      J::sax_parse(text, &sax, J::input_format_t::json, /*strict=*/true, ignoreComments);
  if (ok && !sax.failed) return document;
  constexpr int NUMBER_OVERFLOW = 406;
  if (sax.id == NUMBER_OVERFLOW) {
    // Point at the first character of the number rather than past it.
    const std::size_t start = sax.byte >= sax.tokenLength ? sax.byte - sax.tokenLength : 0;
    return engine::Error{"", TextPosition(text, start + 1), JSON_NUMBER_OUT_OF_RANGE};
  }
  return engine::Error{"", TextPosition(text, sax.byte), json_text_detail::SyntaxReason(sax.what)};
}

}  // namespace salvo
