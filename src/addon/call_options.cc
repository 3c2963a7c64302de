/*
 * Unpacks the positional arguments of a native call into TransformOptions. read_call_options
 * validates and splits the number in args[0], sets the booleans from its low bits, then reads the
 * later arguments whose presence bit is set. The first failure ends the reading and may leave out
 * partly filled. A wrong type or shape becomes the record from bad_argument, while other Node-API
 * failures, such as a getter's exception, pass through as check reports them.
 */
#include "addon/call_options.h"

#include <iterator>

#include "addon/napi_values.h"

namespace jsxc::addon {
namespace {

using config::TransformOptions;

// The booleans in the order of their bits in `flags` (BOOLEAN_KEYS in lib/options.js).
constexpr std::optional<bool> TransformOptions::*kBooleanKeys[] = {
    &TransformOptions::hydratable,
    &TransformOptions::dev,
    &TransformOptions::source_map,
    &TransformOptions::context_to_custom_elements,
    &TransformOptions::delegate_events,
    &TransformOptions::omit_quotes,
    &TransformOptions::omit_attribute_spacing,
    &TransformOptions::inline_styles,
    &TransformOptions::effect_wrapper,
    &TransformOptions::wrap_conditionals,
    &TransformOptions::memo_wrapper,
    &TransformOptions::omit_nested_closing_tags,
    &TransformOptions::omit_last_closing_tag,
};

ErrorRecord bad_argument() { return ErrorRecord{"InvalidArg", "Invalid options passed to the native add-on (call it through the package)", std::nullopt}; }

std::optional<ErrorRecord> type_of(napi_env env, napi_value value, napi_valuetype& type) { return check(env, napi_typeof(env, value, &type)); }

// Reading a value checks that it is a string.
std::optional<ErrorRecord> read_string(napi_env env, napi_value value, std::string& out) {
  std::optional<ErrorRecord> failure = read_utf8(env, value, out);
  // Only the type mismatch is turned into the invalid-options record; a pending exception keeps
  // its own status.
  if (failure && failure->status == status_name(napi_string_expected)) return bad_argument();
  return failure;
}

std::optional<ErrorRecord> read_optional_string(napi_env env, napi_value value, std::optional<std::string>& out) {
  napi_valuetype type;
  if (auto failure = type_of(env, value, type)) return failure;
  // undefined leaves out as it came, which is empty for the fresh entry read_renderers passes;
  // null is a type of its own and is refused below.
  if (type == napi_undefined) return std::nullopt;
  if (type != napi_string) return bad_argument();
  return read_utf8(env, value, out.emplace());
}

std::optional<ErrorRecord> array_length(napi_env env, napi_value value, uint32_t& length) {
  bool is_array = false;
  if (auto failure = check(env, napi_is_array(env, value, &is_array))) return failure;
  if (!is_array) return bad_argument();
  return check(env, napi_get_array_length(env, value, &length));
}

std::optional<ErrorRecord> read_strings(napi_env env, napi_value value, std::vector<std::string>& out) {
  uint32_t length = 0;
  if (auto failure = array_length(env, value, length)) return failure;
  // Sized once from the length read above, so out[i] stays in range even if an element's getter
  // changes the array.
  out.resize(length);
  for (uint32_t i = 0; i < length; ++i) {
    napi_value element;
    if (auto failure = check(env, napi_get_element(env, value, i, &element))) return failure;
    if (auto failure = read_string(env, element, out[i])) return failure;
  }
  return std::nullopt;
}

std::optional<ErrorRecord> read_renderers(napi_env env, napi_value value, std::vector<config::RendererOption>& entries) {
  uint32_t length = 0;
  if (auto failure = array_length(env, value, length)) return failure;
  // Three elements make one entry: length 6 gives two, with i = 3 filling entries[1], and 4 is
  // refused. Length 0 gives an empty list.
  if (length % 3) return bad_argument();
  entries.resize(length / 3);
  for (uint32_t i = 0; i < length; i += 3) {
    napi_value name, module_name, elements;
    if (auto failure = check(env, napi_get_element(env, value, i, &name))) return failure;
    if (auto failure = check(env, napi_get_element(env, value, i + 1, &module_name))) return failure;
    if (auto failure = check(env, napi_get_element(env, value, i + 2, &elements))) return failure;
    config::RendererOption& entry = entries[i / 3];
    if (auto failure = read_string(env, name, entry.name)) return failure;
    if (auto failure = read_optional_string(env, module_name, entry.module_name)) return failure;
    if (auto failure = read_strings(env, elements, entry.elements)) return failure;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ErrorRecord> read_call_options(napi_env env, const napi_value* args, TransformOptions& out) {
  int64_t packed = 0;
  // Two bits for each of the 13 keys make 26, so adding a key moves the presence bits, and the
  // caller's packing must move with them.
  constexpr unsigned kFlagBits = 2 * std::size(kBooleanKeys);
  // 26 flag bits and 8 presence bits make 34, so the largest number accepted is 2^34 - 1, more
  // than 32 bits hold. A value that is not a number fails the call itself.
  if (napi_get_value_int64(env, args[0], &packed) != napi_ok || packed < 0 || packed >> (kFlagBits + kCallOptionCount - 1) != 0) {
    return bad_argument();
  }
  auto flags = static_cast<uint32_t>(packed & ((int64_t{1} << kFlagBits) - 1));
  auto present = static_cast<uint32_t>(packed >> kFlagBits);
  for (size_t i = 0; i < std::size(kBooleanKeys); ++i) {
    // With flags = 13 (binary 1101) hydratable is present and false, and dev is present and true.
    // Without the present bit the key stays as it is in out, whatever its value bit says.
    if (flags >> (2 * i) & 1) out.*kBooleanKeys[i] = (flags >> (2 * i + 1) & 1) != 0;
  }
  // Only the values marked present are looked at; a string's type is checked by reading it.
  auto has = [&](size_t index) { return (present >> (index - 1) & 1) != 0; };
  // has(1) tests bit 26 of packed and has(8) bit 33. emplace engages the option before the read,
  // so a present but empty array stays distinct from an option not given.
  if (has(1)) if (auto failure = read_string(env, args[1], out.filename.emplace())) return failure;
  if (has(2)) if (auto failure = read_string(env, args[2], out.module_name.emplace())) return failure;
  if (has(3)) if (auto failure = read_string(env, args[3], out.generate.emplace())) return failure;
  if (has(4)) if (auto failure = read_string(env, args[4], out.static_marker.emplace())) return failure;
  if (has(5)) if (auto failure = read_strings(env, args[5], out.delegated_events.emplace())) return failure;
  if (has(6)) if (auto failure = read_strings(env, args[6], out.built_ins.emplace())) return failure;
  if (has(7)) if (auto failure = read_renderers(env, args[7], out.renderers.emplace())) return failure;
  if (has(8)) if (auto failure = read_string(env, args[8], out.typescript.emplace())) return failure;
  return std::nullopt;
}

}  // namespace jsxc::addon
