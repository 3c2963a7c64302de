// jsxc-native transform: the whole compile pipeline of the add-on, without Node.
//
//   jsxc-native transform FILE [--options JSON] [--options-file PATH] [--map-out PATH]
//
// The options are the add-on's TransformOptions as a JSON object, read by the same reader and
// under the same rules (key order, exact types, the same messages). `filename` defaults to FILE.
// Writes the code to stdout (and the map to PATH when --map-out is given and the options do not
// say `"sourceMap": false`). A failure is written as "FILE:LINE:COLUMN: message" (syntax errors) or
// "FILE: message" (status and message for the conversion errors) on stderr, with exit code 1.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "config/read_options.h"
#include "transform.h"

namespace jsxc::tool {
namespace {

// A JSON document as a flat list of nodes. Arrays and objects keep their children's indices in
// `items` (objects: key, value pairs), so nothing is allocated per node beyond the vectors.
struct JsonNode {
  // The defaults describe a plain, non-array value. The third argument matters only for Boolean
  // nodes.
  explicit JsonNode(config::ValueType t, bool array = false, bool value = false) : type(t), is_array(array), boolean(value) {}

  config::ValueType type;  // an array is an Object with `is_array`, as typeof says in JavaScript
  bool is_array;
  bool boolean;
  std::string text;              // strings (decoded) and object keys
  // Indices rather than pointers, because the vector that holds the nodes reallocates while
  // parsing goes on.
  std::vector<uint32_t> items;   // array elements, or alternating key and value nodes
};

// Recursive descent over RFC 8259 JSON. Nesting is bounded: option documents are shallow.
class JsonParser {
 public:
  // Keeps a view only, so the text must stay alive until parse() has returned.
  explicit JsonParser(std::string_view text) : text_(text) {}

  // Index of the root node, or nothing with `error()` set.
  std::optional<uint32_t> parse() {
    std::optional<uint32_t> root = parse_value(0);
    skip_blanks();
    // Only blanks may follow the root value: "{} x" fails at offset 3. When root is empty, the
    // error is already set and stays as it is.
    if (root && pos_ != text_.size()) return fail("unexpected text after the JSON value");
    return root;
  }
  const std::vector<JsonNode>& nodes() const { return nodes_; }
  const std::string& error() const { return error_; }

 private:
  // The root has depth 0, so a value at depth 64 is accepted and one at depth 65 is refused. This
  // bounds the recursion between parse_value, parse_array and parse_object.
  static constexpr int kMaxDepth = 64;

  // Keeps the first message, which is the one nearest the cause, while callers unwinding may
  // report their own. Returning nullopt lets a parse function return the call directly; functions
  // that return bool write "fail(...), false".
  std::nullopt_t fail(std::string message) {
    if (error_.empty()) error_ = message + " at offset " + std::to_string(pos_);
    return std::nullopt;
  }
  void skip_blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
  }
  // Skips blanks even when the character does not match, so a failed eat can still move pos_
  // forward, though never past a token.
  bool eat(char c) {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  // Does not check what follows the word. In "truex" the word matches and the leftover x is then
  // rejected by the caller, which expects a comma, a closing bracket or the end.
  bool eat_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  // Containers are added after their contents, so children have lower indices than their parent
  // and the root is the last node. For {"a":1} the value is node 0, the key node 1 and the object
  // node 2, with items 1, 0.
  uint32_t add(JsonNode node) {
    nodes_.push_back(std::move(node));
    return static_cast<uint32_t>(nodes_.size() - 1);
  }

  // Chooses by the first character after blanks. On success pos_ is just past the value and the
  // result is its index; on failure error_ is set.
  std::optional<uint32_t> parse_value(int depth) {
    if (depth > kMaxDepth) return fail("JSON nested too deeply");
    skip_blanks();
    if (pos_ >= text_.size()) return fail("unexpected end of JSON");
    char c = text_[pos_];
    if (c == '{') return parse_object(depth);
    if (c == '[') return parse_array(depth);
    if (c == '"') {
      JsonNode node(config::ValueType::String);
      if (!parse_string(node.text)) return std::nullopt;
      return add(std::move(node));
    }
    if (eat_word("true")) return add(JsonNode(config::ValueType::Boolean, false, true));
    if (eat_word("false")) return add(JsonNode(config::ValueType::Boolean, false, false));
    if (eat_word("null")) return add(JsonNode(config::ValueType::Null));
    if (c == '-' || (c >= '0' && c <= '9')) {
      char* end = nullptr;
      // strtod needs a terminated string, which a view does not promise, so up to 64 characters
      // are copied. In "1.5," it stops at the comma and pos_ moves by 3. The numeric value is
      // dropped: the node records only that a number was there.
      std::string number(text_.substr(pos_, std::min<size_t>(text_.size() - pos_, 64)));
      std::strtod(number.c_str(), &end);
      if (end == number.c_str()) return fail("bad number");
      pos_ += static_cast<size_t>(end - number.c_str());
      return add(JsonNode(config::ValueType::Number));
    }
    return fail("unexpected character in JSON");
  }

  // Entered with pos_ on the opening bracket. An empty array skips the loop. In "[1,]" the comma
  // demands another value, so parse_value meets the bracket and fails.
  std::optional<uint32_t> parse_array(int depth) {
    ++pos_;
    JsonNode node(config::ValueType::Object, true);
    if (!eat(']')) {
      do {
        std::optional<uint32_t> item = parse_value(depth + 1);
        if (!item) return std::nullopt;
        node.items.push_back(*item);
      } while (eat(','));
      if (!eat(']')) return fail("expected ',' or ']'");
    }
    return add(std::move(node));
  }

  // Mirrors parse_array with key and value pairs. Duplicate keys are all kept here, and
  // get_property decides between them.
  std::optional<uint32_t> parse_object(int depth) {
    ++pos_;
    JsonNode node(config::ValueType::Object);
    if (!eat('}')) {
      do {
        skip_blanks();
        JsonNode key(config::ValueType::String);
        // Also refuses a trailing comma, since a closing brace is not a quote. If parse_string
        // failed on its own, its more exact message was recorded first and is the one kept.
        if (pos_ >= text_.size() || text_[pos_] != '"' || !parse_string(key.text)) return fail("expected a key string");
        if (!eat(':')) return fail("expected ':'");
        std::optional<uint32_t> value = parse_value(depth + 1);
        if (!value) return std::nullopt;
        // The key goes first in items whatever its node index, because get_property reads keys at
        // even places and values at odd ones.
        node.items.push_back(add(std::move(key)));
        node.items.push_back(*value);
      } while (eat(','));
      if (!eat('}')) return fail("expected ',' or '}'");
    }
    return add(std::move(node));
  }

  // Encodes one code point in one to four bytes. U+00E9 takes the second branch: 0xC0 | 3 is 0xC3
  // and 0x80 | 0x29 is 0xA9. The caller has already replaced surrogates, so none is encoded here.
  static void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four hex digits, so "00e9" gives 0xE9. On a bad digit pos_ has already moved
  // past it, and a caller that wants to carry on must restore the position itself.
  bool parse_hex4(uint32_t& out) {
    if (pos_ + 4 > text_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= c - '0';
      else if (c >= 'a' && c <= 'f') out |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') out |= c - 'A' + 10;
      else return false;
    }
    return true;
  }

  // Entered with pos_ on the opening quote, and leaves it just past the closing one. The decoded
  // text is appended to out, which may hold a partial string after a failure.
  bool parse_string(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative
      // and would look like control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string"), false;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and is reported as an unterminated
      // string.
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp;
          if (!parse_hex4(cp)) return fail("bad \\u escape"), false;
          // A surrogate pair is one code point; a lone surrogate becomes U+FFFD, as in the add-on.
          if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            // Remembers where the second escape starts, in case it is not a low surrogate.
            size_t save = pos_;
            pos_ += 2;
            uint32_t low;
            if (parse_hex4(low) && low >= 0xDC00 && low < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;
              cp = 0xFFFD;
            }
          } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          append_utf8(out, cp);
          break;
        }
        default:
          return fail("bad escape in a string"), false;
      }
    }
    return fail("unterminated string"), false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<JsonNode> nodes_;
  std::string error_;
};

// JSON as an option source for config::OptionReader: a missing key is "undefined" (a null pointer).
struct JsonSource {
  using Value = const JsonNode*;
  // Values are pointers into this vector, so it must neither grow nor go away while the reader
  // works.
  const std::vector<JsonNode>& nodes;

  // Like the other accessors here, it returns no error: reading parsed nodes cannot fail, and the
  // return type only fits what the reader expects.
  std::optional<ErrorRecord> type_of(Value v, config::ValueType& type) {
    type = v ? v->type : config::ValueType::Undefined;
    return std::nullopt;
  }
  // Asking a missing value, a scalar or an array for a property gives undefined rather than an
  // error. The scan runs through all the pairs without stopping, so a later duplicate overwrites
  // an earlier one.
  std::optional<ErrorRecord> get_property(Value object, const char* key, uint32_t, Value& out) {
    out = nullptr;
    if (!object || object->type != config::ValueType::Object || object->is_array) return std::nullopt;
    // The last duplicate wins, as in JSON.parse.
    for (size_t i = 0; i + 1 < object->items.size(); i += 2) {
      if (nodes[object->items[i]].text == key) out = &nodes[object->items[i + 1]];
    }
    return std::nullopt;
  }
  std::optional<ErrorRecord> is_array(Value v, bool& out) {
    out = v && v->is_array;
    return std::nullopt;
  }
  // Meaningful only after is_array said true: v must not be null, and for a plain object items
  // would count keys and values separately.
  std::optional<ErrorRecord> array_length(Value v, uint32_t& out) {
    out = static_cast<uint32_t>(v->items.size());
    return std::nullopt;
  }
  // index must be below array_length, as neither lookup checks its range.
  std::optional<ErrorRecord> get_element(Value array, uint32_t index, Value& out) {
    out = &nodes[array->items[index]];
    return std::nullopt;
  }
  // Meant for String nodes, as other kinds leave text empty. v must not be null, so the type has
  // to be checked first.
  std::optional<ErrorRecord> get_string(Value v, std::string& out) {
    out = v->text;
    return std::nullopt;
  }
  std::optional<ErrorRecord> get_bool(Value v, bool& out) {
    out = v->boolean;
    return std::nullopt;
  }
};

// Parses the whole document before any option is read, so malformed JSON leaves options untouched.
// False means error holds either the parser's message with its offset or the reader's status and
// message.
bool read_options_json(std::string_view json, config::TransformOptions& options, std::string& error) {
  JsonParser parser(json);
  std::optional<uint32_t> root = parser.parse();
  if (!root) {
    error = "--options: " + parser.error();
    return false;
  }
  JsonSource source{parser.nodes()};
  // The pointer to the root is stable because parsing is over and no more nodes are added. parser
  // stays in scope until the reader is done.
  std::optional<ErrorRecord> failure = config::OptionReader<JsonSource>(source).read_transform_options(&parser.nodes()[*root], options);
  if (failure) {
    error = "--options: " + failure->status + ": " + failure->message;
    return false;
  }
  return true;
}

}  // namespace

// The extern declaration in commands.h gives this constant external linkage. Without it, a const
// at namespace scope would be private to this file and main.cc would not link.
const std::string_view kTransformHelp =
    "  transform [--options JSON | --options-file PATH] [--map-out PATH] FILE\n"
    "      Compiles FILE as the add-on's transform does; the options are its TransformOptions as a\n"
    "      JSON object (filename defaults to FILE). Writes the code to stdout and, with --map-out,\n"
    "      the source map to PATH. On a failure, writes FILE[:LINE:COLUMN]: message to stderr and\n"
    "      exits with 1 (2 for bad flags or options).\n";

// There are no --lang or --source-type flags here: unlike parse and print, settings come through
// the JSON options. The exit code is 2 until the compile starts, 1 if the compile fails, and 2
// again if the map cannot be written.
int run_transform(ArgList& args) {
  std::string_view path, options_json, options_file, map_out;
  while (!args.done()) {
    std::string_view a = args.take();
    if (a == "--options") {
      if (!args.take_value(a, options_json)) return kExitUsage;
    } else if (a == "--options-file") {
      if (!args.take_value(a, options_file)) return kExitUsage;
    } else if (a == "--map-out") {
      if (!args.take_value(a, map_out)) return kExitUsage;
    } else if (a.size() > 1 && a[0] == '-') {
      write_stderr("jsxc-native transform: unknown flag \"" + std::string(a) + "\"\n");
      return kExitUsage;
    } else if (!path.empty()) {
      write_stderr("jsxc-native transform: one file at a time\n");
      return kExitUsage;
    } else {
      path = a;
    }
  }
  if (path.empty()) {
    write_stderr("jsxc-native transform: no file given\n");
    return kExitUsage;
  }
  std::string error, source, json_text;
  // The options file is read only when one was named, and only after the source was read. error
  // belongs to whichever read failed.
  if (!read_file(path, source, error) || (!options_file.empty() && !read_file(options_file, json_text, error))) {
    write_stderr("jsxc-native: " + error + "\n");
    return kExitUsage;
  }
  // When both are given, --options-file wins and --options is ignored. With neither, an empty
  // object leaves the reader to work with no keys set.
  if (options_file.empty()) json_text = options_json.empty() ? std::string("{}") : std::string(options_json);

  config::TransformOptions options;
  if (!read_options_json(json_text, options, error)) {
    write_stderr("jsxc-native transform: " + error + "\n");
    return kExitUsage;
  }
  // A filename in the options takes precedence over the path. For stdin the name stays unset,
  // since "-" is not a file name.
  if (!options.filename && path != "-") options.filename = std::string(path);
  // --map-out by itself is enough to ask for a map, so "sourceMap" need not be repeated in the
  // options.
  if (!map_out.empty() && !options.source_map) options.source_map = true;

  Result<config::TransformResult> result = jsxc::transform(source, options);
  if (!result) {
    const ErrorRecord& e = result.error();
    std::string line(path);
    if (e.location) line.append(":").append(std::to_string(e.location->line)).append(":").append(std::to_string(e.location->column));
    line.append(": ").append(e.message).append("\n");
    // The frame, when there is one, follows on lines of its own below the message.
    if (!e.frame.empty()) line.append(e.frame).append("\n");
    write_stderr(line);
    return kExitSyntaxError;
  }
  write_stdout(result->code);
  // If the compile produced no map, no file is written and the command still succeeds.
  if (!map_out.empty() && result->map && !write_file(map_out, *result->map)) return kExitUsage;
  return kExitOk;
}

}  // namespace jsxc::tool
