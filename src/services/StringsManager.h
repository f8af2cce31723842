#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace salvo {

// Reads the marketing campaign id out of a deep link of the form scheme://campaignid/ID.
class StringsManager : public engine::Component {
 public:
  // The fourth "/"-separated piece of a link that mentions "campaignid", else empty.
  std::string GetCampaignId(const std::string& link) const;
};

}  // namespace salvo
