// Shared pieces of the jsxc-native command line: arguments, files, source types, diagnostics.
//
// Every subcommand is one function `int run_NAME(ArgList& args)` (see commands.h). Output goes to
// stdout through `write_stdout` (one fwrite per buffer: the ESTree JSON of a 9 MB file is a few
// hundred MB, and iostreams would dominate the run time). Exit codes: 0 success, 1 a syntax error
// (or a printing failure) in the input, 2 a usage or I/O error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/parser.h"

namespace jsxc::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitSyntaxError = 1;
inline constexpr int kExitUsage = 2;

// The arguments after the subcommand name, consumed from the front.
class ArgList {
 public:
  ArgList(int argc, char** argv, int first);
  explicit ArgList(std::vector<std::string_view> items) : items_(std::move(items)) {}

  bool done() const { return next_ >= items_.size(); }
  std::string_view peek() const { return items_[next_]; }
  std::string_view take() { return items_[next_++]; }
  // Takes the value of flag `name` (already taken); false, with a message on stderr, when missing.
  bool take_value(std::string_view name, std::string_view& value);

 private:
  std::vector<std::string_view> items_;
  size_t next_ = 0;
};

// --lang and --source-type, which override what the file name says.
struct SourceChoice {
  bool has_lang = false;
  syntax::SourceType lang_type;  // language, jsx and declaration from --lang
  bool has_module_kind = false;
  syntax::ModuleKind module_kind = syntax::ModuleKind::Module;
};

enum class FlagResult : uint8_t { NotMine, Taken, Bad };

// Handles "--lang js|jsx|ts|tsx|dts" and "--source-type module|script|commonjs".
FlagResult take_source_flag(std::string_view flag, ArgList& args, SourceChoice& choice);

// The source type for `path`: the file-name rules, overridden by `choice`. False (with `error` set)
// when neither tells the language, for example "notes.txt" without --lang.
bool resolve_source_type(std::string_view path, const SourceChoice& choice, syntax::SourceType& out, std::string& error);

// Reads a whole file ("-" is stdin). False, with `error` set, when it cannot be read.
bool read_file(std::string_view path, std::string& out, std::string& error);

void write_stdout(std::string_view text);
void write_stderr(std::string_view text);
// Writes `text` to a file; false (message on stderr) on failure.
bool write_file(std::string_view path, std::string_view text);

// 1-based line and 1-based UTF-16 column of the byte offset `offset` in `source`.
struct Position {
  uint32_t line = 0;
  uint32_t column = 0;
};
Position position_of(std::string_view source, uint32_t offset);

// "FILE:LINE:COLUMN: message\n"
std::string format_diagnostic(std::string_view path, std::string_view source, const syntax::Diagnostic& d);

}  // namespace jsxc::tool
