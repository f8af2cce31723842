#include "services/StringsManager.h"

#include <string_view>
#include <vector>

#include "engine/platform/LaunchRequest.h"

namespace salvo {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string StringsManager::GetCampaignId(const std::string& link) const {
  if (link.empty() || link.find("campaignid") == std::string::npos) return {};
  // A link from outside that is too long or is not clean text is not one of ours.
  if (link.size() > engine::LaunchRequest::kMaxValueBytes ||
      engine::LaunchRequest::Clean(link) != link)
    return {};
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t slash = link.find('/', start);
    pieces.push_back(link.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (pieces.size() < 4) return {};
  // Bytes replaced on the way in (they were not UTF-8) would send a campaign that never was.
  if (pieces[3].find(kReplacement) != std::string::npos) return {};
  return pieces[3];
}

}  // namespace salvo
