// Code frames: the lines around a place in the source, for error messages people read.
//
//     1 | const a = 1;
//   > 2 | const b = <div a:b="1"/>;
//       |           ^
//     3 | export { b };
//
// The line before, the line itself and the line after, numbered (1-based), with a caret under the
// place. The caret lines up on any terminal: tabs are expanded (stops every 4 columns), wide
// characters (CJK, emoji) take two columns and combining marks none. Nothing of the source reaches
// the terminal as a control: control characters are shown as their pictures (U+2400 block), and
// bidirectional overrides, C1 controls and invalid UTF-8 as U+FFFD. A byte order mark at the start
// is not shown. A long line is cut to a window around the caret, marked with "…" where it is cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/source.h"

namespace jsxc::syntax {

// The frame for byte `offset` (clamped to the text) of the text that `lines` was built from. No
// trailing newline. Linear in the length of the three lines.
std::string code_frame(std::string_view source, const LineTable& lines, uint32_t offset);

}  // namespace jsxc::syntax
