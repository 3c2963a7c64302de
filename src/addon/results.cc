#include "addon/results.h"

#include <cstring>
#include <string_view>

#include "addon/napi_values.h"

namespace jsxc::addon {
namespace {

// True when every byte is below 0x80, eight at a time.
bool is_ascii(std::string_view text) {
  const char* p = text.data();
  const char* e = p + text.size();
  uint64_t high = 0;
  for (; e - p >= 8; p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    high |= w;
  }
  for (; p < e; ++p) high |= static_cast<unsigned char>(*p);
  return !(high & 0x8080808080808080ull);
}

// An ASCII text is made as Latin-1, which V8 copies as it is; UTF-8 needs decoding.
std::optional<ErrorRecord> set_string(napi_env env, napi_value object, const char* key, std::string_view text) {
  napi_value value;
  napi_status made = is_ascii(text) ? napi_create_string_latin1(env, text.data(), text.size(), &value)
                                    : napi_create_string_utf8(env, text.data(), text.size(), &value);
  if (auto failure = check(env, made)) return failure;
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
  napi_value object;
  if (auto failure = check(env, napi_create_object(env, &object))) return std::move(*failure);
  if (auto failure = set_string(env, object, "code", result.code)) return std::move(*failure);
  if (result.map) {
    if (auto failure = set_string(env, object, "map", *result.map)) return std::move(*failure);
  }
  return object;
}

}  // namespace jsxc::addon
