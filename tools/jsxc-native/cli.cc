/*
 * Turns command-line words into source settings, and moves text between files, the standard
 * streams and the commands. A command takes words from an ArgList and offers each to
 * take_source_flag, which collects the language and module choices in a SourceChoice. Once the
 * flags are read, resolve_source_type merges that choice with what the path implies. Byte offsets
 * in diagnostics become printable positions through position_of, which needs the same text the
 * offsets were measured in.
 */
#include "cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "syntax/source.h"

namespace jsxc::tool {

using syntax::ModuleKind;
using syntax::SourceType;

ArgList::ArgList(int argc, char** argv, int first) {
  for (int i = first; i < argc; ++i) items_.emplace_back(argv[i]);
}

// Takes the next word whatever it looks like, so "--lang --map" makes "--map" the value. On
// failure the message is already written and value is untouched.
bool ArgList::take_value(std::string_view name, std::string_view& value) {
  if (done()) {
    write_stderr("jsxc-native: " + std::string(name) + " needs a value\n");
    return false;
  }
  value = take();
  return true;
}

// NotMine means nothing was consumed, so the caller can test the word against its own flags. Bad
// means the reason is already on stderr. A repeated flag replaces the earlier choice.
FlagResult take_source_flag(std::string_view flag, ArgList& args, SourceChoice& choice) {
  std::string_view value;
  if (flag == "--lang") {
    if (!args.take_value(flag, value)) return FlagResult::Bad;
    if (value == "js") choice.lang_type = SourceType::js_module();
    else if (value == "jsx") choice.lang_type = SourceType::jsx_module();
    else if (value == "ts") choice.lang_type = SourceType::ts();
    else if (value == "tsx") choice.lang_type = SourceType::tsx();
    else if (value == "dts") {
      choice.lang_type = SourceType::ts();
      choice.lang_type.declaration = true;
    } else {
      write_stderr("jsxc-native: --lang must be js, jsx, ts, tsx or dts, not \"" + std::string(value) + "\"\n");
      return FlagResult::Bad;
    }
    choice.has_lang = true;
    return FlagResult::Taken;
  }
  if (flag == "--source-type") {
    if (!args.take_value(flag, value)) return FlagResult::Bad;
    if (value == "module") choice.module_kind = ModuleKind::Module;
    else if (value == "script") choice.module_kind = ModuleKind::Script;
    else if (value == "commonjs") choice.module_kind = ModuleKind::CommonJS;
    else {
      write_stderr("jsxc-native: --source-type must be module, script or commonjs, not \"" + std::string(value) + "\"\n");
      return FlagResult::Bad;
    }
    choice.has_module_kind = true;
    return FlagResult::Taken;
  }
  return FlagResult::NotMine;
}

bool resolve_source_type(std::string_view path, const SourceChoice& choice, SourceType& out, std::string& error) {
  syntax::SourceTypeForPath by_path{};
  // Standard input has no extension to judge by, so it counts as a failed lookup and needs --lang.
  if (path == "-") by_path.error = syntax::PathError::InvalidExtension;
  else by_path = syntax::source_type_for_path(path);
  if (choice.has_lang) {
    out = choice.lang_type;
    // "--lang jsx lib.cjs" is still CommonJS unless --source-type says otherwise.
    if (by_path.error == syntax::PathError::None) out.module_kind = by_path.type.module_kind;
  } else if (by_path.error == syntax::PathError::None) {
    out = by_path.type;
  } else {
    error = "cannot tell the language of \"" + std::string(path) + "\" from its name (use --lang)";
    return false;
  }
  // Applied last so that it overrides both sources above. It does not supply a language:
  // --source-type alone cannot rescue an unknown extension.
  if (choice.has_module_kind) out.module_kind = choice.module_kind;
  return true;
}

bool read_file(std::string_view path, std::string& out, std::string& error) {
  bool is_stdin = path == "-";
  std::string name(path);
  // Binary mode keeps the bytes as stored, so offsets into the text match the file on platforms
  // that translate line ends.
  FILE* f = is_stdin ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) {
    error = "cannot open \"" + name + "\": " + std::strerror(errno);
    return false;
  }
  out.clear();
  // The size is only a hint for reserving memory; the loop below reads until fread returns 0.
  if (!is_stdin && std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0) out.reserve(static_cast<size_t>(size));
    std::fseek(f, 0, SEEK_SET);
  }
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread returns 0 both at the end and on an error, so ferror tells them apart, and it must be
  // asked before the stream is closed.
  bool failed = std::ferror(f) != 0;
  if (!is_stdin) std::fclose(f);
  if (failed) {
    error = "cannot read \"" + name + "\"";
    return false;
  }
  return true;
}

void write_stdout(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void write_stderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

bool write_file(std::string_view path, std::string_view text) {
  std::string name(path);
  FILE* f = std::fopen(name.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) write_stderr("jsxc-native: cannot write \"" + name + "\"\n");
  return ok;
}

// Clamps an offset beyond the text to its end, then adds one to both the line and the column from
// the table.
Position position_of(std::string_view source, uint32_t offset) {
  if (offset > source.size()) offset = static_cast<uint32_t>(source.size());
  syntax::LineColumn lc = syntax::LineTable(source).locate(offset);
  return {lc.line + 1, lc.column + 1};
}

std::string format_diagnostic(std::string_view path, std::string_view source, const syntax::Diagnostic& d) {
  Position p = position_of(source, d.start);
  std::string out(path);
  out += ':' + std::to_string(p.line) + ':' + std::to_string(p.column) + ": ";
  out += d.message;
  out += '\n';
  return out;
}

}  // namespace jsxc::tool
