#include "syntax/regexp.h"

namespace jsxc::syntax {

// Accepts every pattern until the validator lands; flags are checked already.
const char* validate_regexp(std::string_view pattern, std::string_view flags) {
  unsigned seen = 0;
  for (char c : flags) {
    const char* letters = "dgimsuvy";
    const char* p = letters;
    while (*p && *p != c) ++p;
    if (!*p) return "Invalid regular expression flags";
    unsigned bit = 1u << (p - letters);
    if (seen & bit) return "Duplicate regular expression flag";
    seen |= bit;
  }
  if ((seen & (1u << 5)) && (seen & (1u << 6))) return "Regular expression flags u and v cannot be combined";
  return nullptr;
}

}  // namespace jsxc::syntax
