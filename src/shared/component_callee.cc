/*
 * Appends a name to the list only if absent, keeping order of first use.
 */
#include "shared/component_callee.h"

#include <algorithm>

namespace jsxc::shared {

void register_unique_name(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace jsxc::shared
