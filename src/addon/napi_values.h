// Small Node-API helpers shared by the add-on's files: statuses as failures, type names, strings.
//
// Every helper returns an ErrorRecord instead of throwing; the callback throws at most once, at the end.
#pragma once

#include <node_api.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/read_options.h"
#include "error_record.h"

namespace jsxc::addon {

using config::kPendingException;

// The name of a Node-API status as the `code` of a thrown Error ("InvalidArg", "StringExpected", ...).
std::string_view status_name(napi_status status);

// Null for napi_ok; otherwise a failure named after the status. A pending JavaScript exception
// (a getter that threw, for example) becomes "PendingException", which throws nothing new.
std::optional<ErrorRecord> check_failed(napi_env env, napi_status status);
inline std::optional<ErrorRecord> check(napi_env env, napi_status status) {
  if (status == napi_ok) [[likely]] return std::nullopt;
  return check_failed(env, status);
}

// The type of a JavaScript value, in the words of the option messages.
config::ValueType value_type(napi_valuetype type);

// Reads a JavaScript string as UTF-8 (lone surrogates become U+FFFD); a short one with one call.
// Another value fails as "StringExpected".
std::optional<ErrorRecord> read_utf8(napi_env env, napi_value value, std::string& out);

// A string's UTF-16 units as the engine holds them (a flat copy, no conversion), with room for
// `capacity` units and a NUL.
struct Utf16Text {
  std::unique_ptr<char16_t[]> units;
  size_t capacity = 0;
  size_t size = 0;
};

// Copies the units of a string (the caller has checked the type) into `out`: with one Node-API
// call when they fit the room `out` already has, else the length is asked first and `out` grows.
std::optional<ErrorRecord> read_utf16(napi_env env, napi_value value, Utf16Text& out);

}  // namespace jsxc::addon
