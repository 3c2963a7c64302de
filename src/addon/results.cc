#include "addon/results.h"

#include <memory>
#include <string_view>

#include "addon/napi_values.h"
#include "addon/utf16.h"

namespace jsxc::addon {
namespace {

// ASCII text is made as Latin-1, which the engine copies as it is. Other text is converted to
// UTF-16 here (the engine's own UTF-8 decoder reads it twice, a character at a time) and made
// from that; text that is not well-formed UTF-8, which the compiler never prints, is left to the
// engine, which puts U+FFFD where it is broken.
std::optional<ErrorRecord> make_string(napi_env env, std::string_view text, napi_value& value) {
  if (ascii_prefix(text) == text.size()) return check(env, napi_create_string_latin1(env, text.data(), text.size(), &value));
  std::unique_ptr<char16_t[]> units(new char16_t[text.size()]);
  size_t size = utf8_to_utf16(text, units.get());
  if (size == kNotUtf8) return check(env, napi_create_string_utf8(env, text.data(), text.size(), &value));
  return check(env, napi_create_string_utf16(env, units.get(), size, &value));
}

std::optional<ErrorRecord> set_string(napi_env env, napi_value object, const char* key, std::string_view text) {
  napi_value value;
  if (auto failure = make_string(env, text, value)) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

std::optional<ErrorRecord> set_uint(napi_env env, napi_value object, const char* key, uint32_t number) {
  napi_value value;
  if (auto failure = check(env, napi_create_uint32(env, number, &value))) return failure;
  return check(env, napi_set_named_property(env, object, key, value));
}

std::optional<ErrorRecord> set_place(napi_env env, napi_value error, const ErrorRecord& record) {
  napi_value loc;
  if (auto failure = check(env, napi_create_object(env, &loc))) return failure;
  if (auto failure = set_uint(env, loc, "line", record.location->line)) return failure;
  if (auto failure = set_uint(env, loc, "column", record.location->column)) return failure;
  if (auto failure = check(env, napi_set_named_property(env, error, "loc", loc))) return failure;
  if (record.filename) {
    if (auto failure = set_string(env, error, "filename", *record.filename)) return failure;
  }
  return set_string(env, error, "frame", record.frame);
}

}  // namespace

std::optional<ErrorRecord> make_error(napi_env env, const ErrorRecord& failure, napi_value& error) {
  napi_value code, message;
  if (auto f = check(env, napi_create_string_utf8(env, failure.status.data(), failure.status.size(), &code))) return f;
  if (auto f = check(env, napi_create_string_utf8(env, failure.message.data(), failure.message.size(), &message))) return f;
  if (auto f = check(env, napi_create_error(env, code, message, &error))) return f;
  if (failure.location) return set_place(env, error, failure);
  return std::nullopt;
}

void throw_failure(napi_env env, const ErrorRecord& failure) {
  bool pending = false;
  napi_is_exception_pending(env, &pending);
  if (pending) {
    napi_value exception;
    if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) napi_throw(env, exception);
    return;
  }
  if (failure.status == kPendingException) return;
  napi_value error;
  if (make_error(env, failure, error)) {
    napi_throw_error(env, failure.status.c_str(), failure.message.c_str());
    return;
  }
  napi_throw(env, error);
}

Result<napi_value> make_result(napi_env env, const config::TransformResult& result) {
  napi_value code;
  if (auto failure = make_string(env, result.code, code)) return std::move(*failure);
  if (!result.map) return code;
  napi_value map, pair;
  if (auto failure = make_string(env, *result.map, map)) return std::move(*failure);
  if (auto failure = check(env, napi_create_array_with_length(env, 2, &pair))) return std::move(*failure);
  if (auto failure = check(env, napi_set_element(env, pair, 0, code))) return std::move(*failure);
  if (auto failure = check(env, napi_set_element(env, pair, 1, map))) return std::move(*failure);
  return pair;
}

}  // namespace jsxc::addon
