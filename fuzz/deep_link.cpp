// Deep links as the social service hands them over: any text gives a campaign id or nothing,
// and the id is one piece of the link.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "services/StringsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string link(salvo::fuzz::Text(data, size));
  const std::string id = salvo::StringsManager().GetCampaignId(link);
  salvo::fuzz::Check(id.find('/') == std::string::npos);
  salvo::fuzz::Check(id.empty() || link.find(id) != std::string::npos);
  return 0;
}
