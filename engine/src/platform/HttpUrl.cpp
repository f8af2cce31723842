/*
 * Checks and splits web addresses with curl's own URL parser, classifies host names and escapes
 * query values. ParseHttpUrl gives either the parts or a reason in why. It lowercases the host and
 * strips trailing dots before testing for loopback, so different spellings of a name compare
 * equal.
 */
#include "engine/platform/HttpUrl.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  // The length test comes first; without it the subtraction would wrap for a text shorter than the
  // tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part the address lacks comes back empty. The text is copied because curl's buffer must be
// released with curl_free.
std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

}  // namespace

std::optional<HttpUrlParts> ParseHttpUrl(std::string_view url, std::string& why) {
  for (char c : url) {
    // The cast matters where char is signed: byte 0xC3 would be negative and wrongly count as a
    // control character. Zero bytes are caught too, which would cut c_str() short below.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      why = "the address holds a space or a control character";
      return std::nullopt;
    }
  }
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) {
    why = "out of memory";
    return std::nullopt;
  }
  const std::string text(url);
  // Any scheme parses here so that the refusal can name it; only http and https go on.
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    why = "not an absolute address";
    return std::nullopt;
  }
  HttpUrlParts parts;
  parts.scheme = Lower(Part(parsed.get(), CURLUPART_SCHEME));
  if (parts.scheme != "http" && parts.scheme != "https") {
    why = "only http and https are allowed, not \"" + parts.scheme + "\"";
    return std::nullopt;
  }
  parts.host = Lower(Part(parsed.get(), CURLUPART_HOST));
  while (!parts.host.empty() && parts.host.back() == '.')
    parts.host.pop_back();
  if (parts.host.empty()) {
    why = "the address names no host";
    return std::nullopt;
  }
  // Empty unless the address spells out a port; no scheme default is filled in.
  parts.port = Part(parsed.get(), CURLUPART_PORT);
  parts.loopback = IsLoopbackHost(parts.host);
  return parts;
}

bool IsReservedHostName(std::string_view host) {
  const std::string name = Lower(host);
  for (std::string_view domain : {"example", "invalid", "test", "localhost"}) {
    // The leading dot keeps whole labels apart: "shop.test" is reserved, "mytest" is not.
    const std::string under = "." + std::string(domain);
    if (EndsWith(name, under)) return true;
    // The bare top-level names too, but "localhost" is this machine.
    if (name == domain && domain != "localhost") return true;
  }
  return false;
}

bool IsLoopbackHost(std::string_view host) {
  const std::string name = Lower(host);
  if (name == "localhost" || name == "[::1]" || name == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return false;
}

std::string HttpQueryEscape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char c : value) {
    // Unsigned so that the shift below gives an index from 0 to 15: a space, 0x20, becomes "%20",
    // and each byte of a UTF-8 character is escaped separately.
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       u == '-' || u == '_' || u == '.' || u == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0f];
    }
  }
  return out;
}

}  // namespace engine
