#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the HTTP client needs to know of an address before it lets a request out.
struct HttpUrlParts {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case, without a trailing dot; an IPv6 address in brackets
  std::string port;    // as written; empty when the address names none
  bool loopback = false;
};

// Splits an absolute http or https address. Anything else (another scheme, no host, a broken
// address) is nothing, with `why` saying what is wrong; `why` never repeats the address, which
// may carry a secret in its query.
std::optional<HttpUrlParts> ParseHttpUrl(std::string_view url, std::string& why);

// Names that never belong to a real server: the .example, .invalid and .test domains, and
// names under .localhost (but "localhost" itself, which is this machine).
bool IsReservedHostName(std::string_view host);

// "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// `value` as one query component: every byte but A-Z a-z 0-9 - _ . ~ as %XX, so "&", "=", "#",
// "+", spaces and non-ASCII text arrive as the one value they are.
std::string HttpQueryEscape(std::string_view value);

}  // namespace engine
