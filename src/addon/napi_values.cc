/*
 * Turns Node-API statuses into ErrorRecords and copies JavaScript strings into native memory. The
 * inline check sends every status but napi_ok to check_failed, which names the failure through
 * status_name. Both string readers first try the room at hand, a stack buffer or what the caller's
 * Utf16Text already holds, and ask for the length only when that copy may have been cut short.
 */
#include "addon/napi_values.h"

namespace jsxc::addon {

std::string_view status_name(napi_status status) {
  switch (status) {
    case napi_ok: return "Ok";
    case napi_invalid_arg: return "InvalidArg";
    case napi_object_expected: return "ObjectExpected";
    case napi_string_expected: return "StringExpected";
    case napi_name_expected: return "NameExpected";
    case napi_function_expected: return "FunctionExpected";
    case napi_number_expected: return "NumberExpected";
    case napi_boolean_expected: return "BooleanExpected";
    case napi_array_expected: return "ArrayExpected";
    case napi_generic_failure: return "GenericFailure";
    case napi_pending_exception: return kPendingException;
    case napi_cancelled: return "Cancelled";
    case napi_escape_called_twice: return "EscapeCalledTwice";
    case napi_handle_scope_mismatch: return "HandleScopeMismatch";
    case napi_callback_scope_mismatch: return "CallbackScopeMismatch";
    case napi_queue_full: return "QueueFull";
    case napi_closing: return "Closing";
    case napi_bigint_expected: return "BigintExpected";
    case napi_date_expected: return "DateExpected";
    case napi_arraybuffer_expected: return "ArrayBufferExpected";
    case napi_detachable_arraybuffer_expected: return "DetachableArraybufferExpected";
    case napi_would_deadlock: return "WouldDeadlock";
    // A status not listed above still gets a usable code.
    default: return "GenericFailure";
  }
}

std::optional<ErrorRecord> check_failed(napi_env env, napi_status status) {
  bool pending = false;
  napi_is_exception_pending(env, &pending);
  // An exception can be pending although the call reported another status, so both are tested. The
  // message stays empty because throw_failure leaves or rethrows the exception itself.
  if (status == napi_pending_exception || pending) return ErrorRecord{std::string(kPendingException), "", std::nullopt};
  const napi_extended_error_info* info = nullptr;
  std::string message = "Node-API call failed";
  if (napi_get_last_error_info(env, &info) == napi_ok && info && info->error_message) message = info->error_message;
  return ErrorRecord{std::string(status_name(status)), std::move(message), std::nullopt};
}

config::ValueType value_type(napi_valuetype type) {
  using config::ValueType;
  switch (type) {
    case napi_undefined: return ValueType::Undefined;
    case napi_null: return ValueType::Null;
    case napi_boolean: return ValueType::Boolean;
    case napi_number: return ValueType::Number;
    case napi_string: return ValueType::String;
    case napi_symbol: return ValueType::Symbol;
    case napi_object: return ValueType::Object;
    case napi_function: return ValueType::Function;
    case napi_external: return ValueType::External;
    case napi_bigint: return ValueType::BigInt;
  }
  // Reached only by a type without a case above, since the switch has no default.
  return ValueType::External;
}

std::optional<ErrorRecord> read_utf8(napi_env env, napi_value value, std::string& out) {
  // The engine writes whole characters only: fewer bytes than the room minus a character's four
  // are the whole string.
  char buffer[256];
  size_t length = 0;
  if (auto failure = check(env, napi_get_value_string_utf8(env, value, buffer, sizeof buffer, &length))) return failure;
  // At most 255 bytes fit beside the NUL. A cut happens when the next character, of up to 4 bytes,
  // does not fit, so at least 252 bytes are written by then; 251 or fewer are the whole string. A
  // complete string of 252 bytes also takes the longer way below.
  if (length + 4 < sizeof buffer) {
    out.assign(buffer, length);
    return std::nullopt;
  }
  size_t units = 0;
  if (auto failure = check(env, napi_get_value_string_utf16(env, value, nullptr, 0, &units))) return failure;
  // One UTF-16 unit needs at most 3 bytes of UTF-8, and a surrogate pair needs 4 for its two
  // units, so 300 units get room for 900 bytes.
  out.resize(units * 3);
  // The buffer size counts the terminating NUL, which lands on out[units * 3] at most (std::string keeps one).
  if (auto failure = check(env, napi_get_value_string_utf8(env, value, out.data(), units * 3 + 1, &length))) return failure;
  out.resize(length);
  return std::nullopt;
}

std::optional<ErrorRecord> read_utf16(napi_env env, napi_value value, Utf16Text& out) {
  size_t copied = 0;
  if (out.capacity != 0) {
    // The buffer size counts the NUL the engine writes after the units it copied; fewer units than
    // the room there is are the whole string.
    if (auto failure = check(env, napi_get_value_string_utf16(env, value, out.units.get(), out.capacity + 1, &copied))) return failure;
    out.size = copied;
    // A full buffer does not tell an exact fit from a cut. With capacity 10, a string of 10 units
    // ends at the length comparison below, while one of 25 makes the buffer grow and is copied
    // again from the start.
    if (copied < out.capacity) return std::nullopt;
  }
  size_t units = 0;
  if (auto failure = check(env, napi_get_value_string_utf16(env, value, nullptr, 0, &units))) return failure;
  // With no capacity nothing was copied above, so a matching size would prove nothing.
  if (units == out.size && out.capacity != 0) return std::nullopt;
  if (units > out.capacity) {
    out.units.reset(new char16_t[units + 1]);
    out.capacity = units;
  }
  // For an empty string and an out without a buffer, the pointer is null here; Node-API then only
  // reports the length, 0, and nothing is allocated.
  if (auto failure = check(env, napi_get_value_string_utf16(env, value, out.units.get(), units + 1, &copied))) return failure;
  out.size = copied;
  return std::nullopt;
}

}  // namespace jsxc::addon
