#pragma once

#include <string>
#include <string_view>

namespace salvo {

// `s` between double quotes, for naming a field or key in a message.
inline std::string Quote(std::string_view s) {
  // Appended rather than "\"" + ...: GCC 12 warns falsely (-Wrestrict) on that in Release.
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q.append(s);
  q += '"';
  return q;
}

}  // namespace salvo
