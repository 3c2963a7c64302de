// jsxc-native batch: many files in one process, one JSON line per file (see --help).
//
// The conformance harness feeds it whole corpora; starting one process per file would cost more
// than the parsing.
#include <algorithm>
#include <vector>

#include "commands.h"
#include "pipeline.h"

namespace jsxc::tool {

namespace {

using syntax::append_json_string;

// None marks that no mode flag was seen; run_batch refuses to start in that state, so the records
// below only deal with the other three.
enum class BatchMode : uint8_t { None, Estree, Print, RoundTrip };

// Settings for the whole run. utf16 is read only by estree_record and map only by print_record;
// with another mode they are accepted and have no effect.
struct BatchOptions {
  BatchMode mode = BatchMode::None;
  bool utf16 = false;
  bool map = false;
  // Starting choice for each listed file; line_record copies it before applying that line's own
  // flags.
  SourceChoice choice;
};

void append_uint(std::string& out, uint64_t v) { out += std::to_string(v); }

// Writes the comma first, so it can only follow an earlier member of an open object. The key goes
// in unescaped and must therefore be a plain name with no quotes or backslashes.
void append_key(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void append_bool(std::string& out, std::string_view key, bool v) {
  append_key(out, key);
  out += v ? "true" : "false";
}

// {"file":F,"ok":false,"stage":S,"error":M,"line":L,"column":C
void begin_failure(std::string& out, std::string_view file, std::string_view stage, std::string_view error,
                   Position where = {}) {
  // The object is left open on purpose: the caller may append more members, as the reparse case
  // does with "context", and must then add the closing brace itself.
  out += "{\"file\":";
  append_json_string(out, file);
  out += ",\"ok\":false,\"stage\":";
  append_json_string(out, stage);
  append_key(out, "error");
  append_json_string(out, error);
  append_key(out, "line");
  append_uint(out, where.line);
  append_key(out, "column");
  append_uint(out, where.column);
}

// Returns the line holding a byte offset, without its newline and cut to 200 bytes. In "ab\ncd",
// offset 4 searches back from 3, finds the newline at 2 and returns "cd". An offset past the end
// is clamped to the end.
std::string_view line_at(std::string_view text, uint32_t offset) {
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(text.size()));
  // The search starts one byte before the offset, so an offset that sits on a newline yields the
  // line which that newline ends, not an empty one. Offset 0 has nothing before it and is handled
  // on the next line.
  size_t begin = text.rfind('\n', offset ? offset - 1 : 0);
  begin = (begin == std::string_view::npos || offset == 0) ? 0 : begin + 1;
  size_t end = text.find('\n', offset);
  if (end == std::string_view::npos) end = text.size();
  return text.substr(begin, std::min<size_t>(end - begin, 200));
}

// Where two printed texts first differ: 1-based line and column (in bytes), and both texts from
// a little before that point to the end of the line.
void append_text_difference(std::string& out, std::string_view a, std::string_view b) {
  // i ends at the first differing byte, or at the end of the shorter text when one is a prefix of
  // the other. Everything before i is equal, so line and line_start hold for both texts.
  size_t i = 0, line = 1, line_start = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
    ++i;
  }
  constexpr size_t kBefore = 20, kLength = 120;
  // Start at most 20 bytes before the difference but never before its line. With the line starting
  // at 10 and the difference at 50, the column is 41 and both excerpts start at 30.
  size_t from = i - line_start > kBefore ? i - kBefore : line_start;
  auto excerpt = [&](std::string_view s) {
    std::string_view r = s.substr(std::min(from, s.size()));
    // find gives npos when no newline follows, and min then falls back to kLength.
    return r.substr(0, std::min(r.find('\n'), kLength));
  };
  append_key(out, "text_difference");
  out += "{\"line\":";
  append_uint(out, line);
  out += ",\"column\":";
  append_uint(out, i - line_start + 1);
  out += ",\"first\":";
  append_json_string(out, excerpt(a));
  out += ",\"second\":";
  append_json_string(out, excerpt(b));
  out += '}';
}

void estree_record(std::string& out, std::string_view file, std::string_view source, syntax::SourceType type,
                const BatchOptions& options) {
  ParsedSource parsed;
  parse_source(parsed, source, type);
  if (!parsed.result.ok) {
    begin_failure(out, file, "parse", parsed.result.diagnostic.message, position_of(source, parsed.result.diagnostic.start));
  } else {
    // dump_estree appends straight to out, so a failed dump can leave half a tree behind. Cutting
    // back to this mark drops the partial record before the failure record is written in its
    // place.
    size_t mark = out.size();
    out += "{\"file\":";
    append_json_string(out, file);
    out += ",\"ok\":true,\"ast\":";
    if (!dump_estree(parsed, out, {.utf16_offsets = options.utf16})) {
      out.resize(mark);
      begin_failure(out, file, "dump", "too deeply nested");
    }
  }
  out += '}';
}

void print_record(std::string& out, std::string_view file, std::string_view source, syntax::SourceType type,
               const BatchOptions& options) {
  ParsedSource parsed;
  parse_source(parsed, source, type);
  if (!parsed.result.ok) {
    begin_failure(out, file, "parse", parsed.result.diagnostic.message, position_of(source, parsed.result.diagnostic.start));
    out += '}';
    return;
  }
  syntax::PrintOptions print_options;
  print_options.source_map = options.map;
  // Only the last path component is used as the source name: "a/b/c.js" gives "c.js".
  size_t slash = file.find_last_of('/');
  print_options.source_name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  syntax::PrintResult printed = print_parsed(parsed, print_options);
  if (!printed.ok) {
    begin_failure(out, file, "print", printed.error);
  } else {
    out += "{\"file\":";
    append_json_string(out, file);
    out += ",\"ok\":true,\"code\":";
    append_json_string(out, printed.code);
    if (options.map) {
      append_key(out, "map");
      // The map is inserted as raw JSON, not as a quoted string; an empty one becomes null because
      // a key with no value would break the line.
      out += printed.map.empty() ? std::string_view("null") : std::string_view(printed.map);
    }
  }
  out += '}';
}

void round_trip_record(std::string& out, std::string_view file, std::string_view source, syntax::SourceType type) {
  RoundTrip rt = round_trip(source, type);
  switch (rt.failed_at) {
    case RoundTrip::Stage::Parse:
      // A parse failure is located in the input, unlike a reparse failure, whose offset counts
      // into first_print. Mixing up the two texts would give a meaningless line and column.
      begin_failure(out, file, "parse", rt.diagnostic_message, position_of(source, rt.diagnostic.start));
      break;
    case RoundTrip::Stage::Reparse:
      // The position is in the printed text; "context" shows that line.
      begin_failure(out, file, "reparse", rt.diagnostic_message, position_of(rt.first_print, rt.diagnostic.start));
      append_key(out, "context");
      append_json_string(out, line_at(rt.first_print, rt.diagnostic.start));
      break;
    case RoundTrip::Stage::Print:
    case RoundTrip::Stage::Reprint:
      begin_failure(out, file, stage_name(rt.failed_at), rt.print_error);
      break;
    case RoundTrip::Stage::Done:
      out += "{\"file\":";
      append_json_string(out, file);
      out += ",\"ok\":true";
      append_bool(out, "same_tree", rt.same_tree);
      append_bool(out, "same_tree_ignoring_parens", rt.same_tree_ignoring_parens);
      append_bool(out, "same_text", rt.same_text);
      // Tested on the strict comparison, so a difference is reported even when
      // same_tree_ignoring_parens is true.
      if (!rt.same_tree) {
        append_key(out, "tree_difference");
        append_json_string(out, rt.tree_difference);
      }
      if (!rt.same_text) append_text_difference(out, rt.first_print, rt.second_print);
      break;
  }
  out += '}';
}

// One line of the list: "PATH" or "PATH<TAB>FLAGS" (source flags, separated by spaces).
void line_record(std::string& out, std::string_view line, const BatchOptions& options) {
  std::string_view file = line;
  // A copy, so that flags given for one file do not carry over to the next line.
  SourceChoice choice = options.choice;
  size_t tab = line.find('\t');
  if (tab != std::string_view::npos) {
    file = line.substr(0, tab);
    std::vector<std::string_view> words;
    std::string_view rest = line.substr(tab + 1);
    while (!rest.empty()) {
      size_t sp = rest.find(' ');
      // When no space is left, sp is npos and substr takes all of the remainder. Runs of spaces
      // give empty words, which are skipped: "--lang  tsx" becomes "--lang" and "tsx".
      std::string_view w = rest.substr(0, sp);
      if (!w.empty()) words.push_back(w);
      rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    }
    ArgList flags(std::move(words));
    while (!flags.done()) {
      std::string_view f = flags.take();
      // NotMine is an error here as well as Bad, since only source flags may follow the tab. Flag
      // values come from this line's own words, so a trailing "--lang" fails instead of reaching
      // into the next line.
      if (take_source_flag(f, flags, choice) != FlagResult::Taken) {
        begin_failure(out, file, "read", "bad per-file flag \"" + std::string(f) + "\"");
        out += '}';
        return;
      }
    }
  }
  std::string error, source;
  syntax::SourceType type;
  // The type is settled first, so a file whose language is unknown is not opened. Whichever call
  // fails has filled in error.
  if (!resolve_source_type(file, choice, type, error) || !read_file(file, source, error)) {
    begin_failure(out, file, "read", error);
    out += '}';
    return;
  }
  switch (options.mode) {
    case BatchMode::Estree: estree_record(out, file, source, type, options); break;
    case BatchMode::Print: print_record(out, file, source, type, options); break;
    case BatchMode::RoundTrip: round_trip_record(out, file, source, type); break;
    case BatchMode::None: break;
  }
}

}  // namespace

int run_batch(ArgList& args) {
  BatchOptions options;
  while (!args.done()) {
    std::string_view a = args.take();
    // Source flags get the first look; only NotMine falls through to the batch flags. If several
    // mode flags are given, the last one wins.
    FlagResult r = take_source_flag(a, args, options.choice);
    if (r == FlagResult::Bad) return kExitUsage;
    if (r == FlagResult::Taken) continue;
    if (a == "--estree") options.mode = BatchMode::Estree;
    else if (a == "--print") options.mode = BatchMode::Print;
    else if (a == "--roundtrip") options.mode = BatchMode::RoundTrip;
    else if (a == "--utf16") options.utf16 = true;
    else if (a == "--map") options.map = true;
    else {
      write_stderr("jsxc-native batch: unknown argument \"" + std::string(a) + "\"\n");
      return kExitUsage;
    }
  }
  if (options.mode == BatchMode::None) {
    write_stderr("jsxc-native batch: give one of --estree, --print, --roundtrip\n");
    return kExitUsage;
  }
  std::string list, error;
  // The list is read from standard input to its end before the first file is handled, so no record
  // appears until the sender closes its side.
  if (!read_file("-", list, error)) {
    write_stderr("jsxc-native: " + error + "\n");
    return kExitUsage;
  }
  std::string out;
  std::string_view rest = list;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    // Accept lists with CRLF line ends; otherwise the carriage return would become part of the
    // path or the last flag.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines produce no record, so a reader pairing output with input must count only the
    // non-empty lines.
    if (line.empty()) continue;
    out.clear();
    line_record(out, line, options);
    out += '\n';
    write_stdout(out);
  }
  // Files that fail still leave the exit code at kExitOk; callers must look at "ok" in each
  // record.
  return kExitOk;
}

}  // namespace jsxc::tool
