// Deep links as the social service hands them over: any text gives a campaign id or nothing,
// and the id is one piece of the link, clean text within a launch value's limit.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/LaunchRequest.h"
#include "fuzz/FuzzInput.h"
#include "services/StringsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string link(salvo::fuzz::Text(data, size));
  const std::string id = salvo::StringsManager().GetCampaignId(link);
  salvo::fuzz::Check(id.find('/') == std::string::npos);
  salvo::fuzz::Check(id.empty() || link.find(id) != std::string::npos);
  salvo::fuzz::Check(engine::LaunchRequest::Clean(id) == id);
  salvo::fuzz::Check(id.size() <= engine::LaunchRequest::kMaxValueBytes);
  return 0;
}
