// ESTree JSON dump of a syntax tree, derived from nodes.def.
//
// `type` and field names are those of ESTree, the JSX extension and TS-ESTree. Fields declared
// `Opt`/`OptStr` are left out when empty (TS-ESTree's `undefined`); all others are always present.
// Offsets are UTF-8 byte offsets, or UTF-16 code-unit offsets (as JavaScript parsers report them)
// when `utf16_offsets` is set.
#pragma once

#include <string>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/source.h"

namespace jsxc::syntax {

struct EstreeJsonOptions {
  bool utf16_offsets = false;
  bool pretty = false;
};

// Appends the JSON text of `node` to `out`. Returns false (and appends nothing usable) if the tree
// is nested deeper than kMaxWalkDepth.
bool dump_estree_json(std::string& out, const Node* node, std::string_view source, const EstreeJsonOptions& options = {});

// Appends `s` as a JSON string literal. `s` is WTF-8: encoded surrogates (which JavaScript strings
// may hold unpaired) are written as \uXXXX escapes; invalid bytes become U+FFFD.
void append_json_string(std::string& out, std::string_view s);
// The same text in ASCII only: every character past ASCII as its \uXXXX escapes.
void append_json_string_ascii(std::string& out, std::string_view s);
// The same, with the line ends of `s` noted in `lines` (made with LineTable::Deferred, finished
// by the caller) on the way: one scan of a source map's source for both.
void append_json_string_ascii(std::string& out, std::string_view s, LineTable& lines);

}  // namespace jsxc::syntax
