// A launch request as a later launch (or anything else of the same user) writes it to the
// running game's socket: any bytes are refused, awaited or read whole, and what is read is
// clean text within the limits and travels again unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/LaunchChannel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::LaunchChannel;
  using engine::LaunchRequest;
  const std::string bytes(salvo::fuzz::Text(data, size));
  LaunchRequest request;
  std::string why;
  if (LaunchChannel::Decode(bytes, request, why) != LaunchChannel::Parsed::COMPLETE) return 0;
  salvo::fuzz::Check(request.url.size() <= 3 * LaunchRequest::kMaxValueBytes);
  salvo::fuzz::Check(LaunchRequest::Clean(request.url) == request.url);
  salvo::fuzz::Check(request.extras.size() <= LaunchRequest::kMaxExtras);
  for (const auto& [name, value] : request.extras) {
    salvo::fuzz::Check(LaunchRequest::ValidExtraName(name));
    salvo::fuzz::Check(LaunchRequest::Clean(value) == value);
  }
  LaunchRequest again;
  const std::string encoded = LaunchChannel::Encode(request);
  // Cleaning can make a value longer (a byte becomes U+FFFD): past the limit it is refused.
  const LaunchChannel::Parsed parsed = LaunchChannel::Decode(encoded, again, why);
  salvo::fuzz::Check(parsed != LaunchChannel::Parsed::MORE);
  if (parsed == LaunchChannel::Parsed::COMPLETE) {
    salvo::fuzz::Check(again.url == request.url);
    salvo::fuzz::Check(again.extras == request.extras);
  }
  return 0;
}
