/*
 * Picks the id out of a link by its position between slashes, without parsing the link as a URL.
 */
#include "services/StringsManager.h"

#include <vector>

namespace salvo {

std::string StringsManager::GetCampaignId(const std::string& link) const {
  if (link.empty() || link.find("campaignid") == std::string::npos) return {};
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t slash = link.find('/', start);
    pieces.push_back(link.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return pieces.size() >= 4 ? pieces[3] : std::string();
}

}  // namespace salvo
