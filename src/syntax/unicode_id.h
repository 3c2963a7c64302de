// Unicode identifier classes (ID_Start, ID_Continue) for code points above U+007F. The ASCII range
// is handled by the lexer's byte tables; the tables behind these are generated (unicode_id.cc).
#pragma once

namespace jsxc::syntax {

bool is_id_start_non_ascii(char32_t c);
bool is_id_continue_non_ascii(char32_t c);

}  // namespace jsxc::syntax
