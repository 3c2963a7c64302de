// The parser's source type for the `filename` option.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "error_record.h"
#include "syntax/parser.h"

namespace jsxc::config {

inline constexpr std::string_view kInvalidFileNameMessage = "Please provide a valid file name.";
inline constexpr std::string_view kInvalidFileExtensionMessage =
    "Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, .cts or .tsx for "
    "TypeScript";

// No file name means TypeScript with JSX, as for "input.tsx"; otherwise the parser's file-name rules
// decide (JSX only for ".jsx" and ".tsx"). Fails with one of the two messages above.
Result<syntax::SourceType> source_type_for_filename(const std::optional<std::string>& filename);

}  // namespace jsxc::config
