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
std::optional<ErrorRecord> check(napi_env env, napi_status status);

// The type of a JavaScript value, in the words of the option messages.
config::ValueType value_type(napi_valuetype type);

// Reads a JavaScript string as UTF-8 (lone surrogates become U+FFFD). The caller has checked the type.
std::optional<ErrorRecord> read_utf8(napi_env env, napi_value value, std::string& out);

// A source text as UTF-8, converted in one pass: the buffer is sized from the UTF-16 length (three
// bytes per unit at most) instead of measuring the UTF-8 length first.
struct Utf8Text {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};
std::optional<ErrorRecord> read_utf8(napi_env env, napi_value value, Utf8Text& out);

}  // namespace jsxc::addon
