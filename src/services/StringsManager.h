#pragma once

#include <string>

#include "engine/core/Component.h"

namespace salvo {

// Reads the marketing campaign id out of a deep link of the form scheme://campaignid/ID.
class StringsManager : public engine::Component {
 public:
  // The fourth "/"-separated piece of a link that mentions "campaignid", else empty; empty
  // too for a malformed link (longer than a launch value, not valid UTF-8, control
  // characters, or an id with characters that were replaced as invalid).
  std::string GetCampaignId(const std::string& link) const;
};

}  // namespace salvo
