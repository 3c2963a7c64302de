#include "addon/results.h"

#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#endif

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
std::optional<ErrorRecord> make_string(napi_env env, std::string_view text, napi_value& value, bool ascii = false,
                                       TextForm* form = nullptr) {
  if (form ? form->ascii : ascii || ascii_prefix(text) == text.size()) return check(env, napi_create_string_latin1(env, text.data(), text.size(), &value));
  if (form && form->units) return check(env, napi_create_string_utf16(env, form->units.get(), form->size, &value));
  std::unique_ptr<char16_t[]> units(new char16_t[text.size()]);
  size_t size = utf8_to_utf16(text, units.get());
  if (size == kNotUtf8) return check(env, napi_create_string_utf8(env, text.data(), text.size(), &value));
  return check(env, napi_create_string_utf16(env, units.get(), size, &value));
}

// A result of a few kilobytes or more is handed to the engine as it is, where the running Node
// has external strings (looked up when first needed, so that the add-on loads on a Node without
// them): no copy into the engine's heap, where each young collection would copy it again while
// the caller holds it. The engine frees it through free_external once it collects the string;
// the memory (the buffer's capacity) is reported to it meanwhile, so that it counts towards the
// next collection.
using ExternalLatin1 = napi_status (*)(napi_env, char*, size_t, napi_finalize, void*, napi_value*, bool*);
using ExternalUtf16 = napi_status (*)(napi_env, char16_t*, size_t, napi_finalize, void*, napi_value*, bool*);

struct ExternalApi {
  ExternalLatin1 latin1 = nullptr;
  ExternalUtf16 utf16 = nullptr;
};

const ExternalApi& external_api() {
  static const ExternalApi api = [] {
    ExternalApi found;
#if defined(__unix__) || defined(__APPLE__)
    found.latin1 = reinterpret_cast<ExternalLatin1>(dlsym(RTLD_DEFAULT, "node_api_create_external_string_latin1"));
    found.utf16 = reinterpret_cast<ExternalUtf16>(dlsym(RTLD_DEFAULT, "node_api_create_external_string_utf16"));
#endif
    return found;
  }();
  return api;
}

constexpr size_t kExternalBytes = 4 * 1024;

// What an external string keeps alive: the text, or its UTF-16 form.
struct ExternalText {
  std::string bytes;
  std::unique_ptr<char16_t[]> units;
  int64_t size = 0;  // reported to the engine
};

void free_external(napi_env env, void*, void* hint) {
  auto* text = static_cast<ExternalText*>(hint);
  int64_t ignored;
  if (env) napi_adjust_external_memory(env, -text->size, &ignored);
  delete text;
}

// True when `value` was made from `text`, which the engine then owns (it may have copied it and
// freed it at once); false, with `text` still the caller's, when it could not take it.
bool make_external(napi_env env, std::unique_ptr<ExternalText>& text, size_t units, napi_value& value) {
  ExternalText* hint = text.get();
  int64_t ignored;
  napi_adjust_external_memory(env, hint->size, &ignored);
  bool copied = false;
  napi_status made = hint->units ? external_api().utf16(env, hint->units.get(), units, free_external, hint, &value, &copied)
                                 : external_api().latin1(env, hint->bytes.data(), hint->bytes.size(), free_external, hint, &value, &copied);
  if (made != napi_ok) {
    napi_adjust_external_memory(env, -hint->size, &ignored);
    return false;
  }
  text.release();
  return true;
}

// `text` as a string; a large one is given to the engine when it can take it.
// `ascii`: the text is known to be ASCII, and is not scanned again. `form`: what a pool thread
// found out about it (ASCII, or its UTF-16 units, which are taken), or null.
std::optional<ErrorRecord> make_owned_string(napi_env env, std::string&& text, napi_value& value, bool ascii, TextForm* form = nullptr) {
  const ExternalApi& api = external_api();
  if (text.size() < kExternalBytes || !api.latin1 || !api.utf16) return make_string(env, text, value, ascii, form);
  auto owned = std::make_unique<ExternalText>();
  if (form ? form->ascii : ascii || ascii_prefix(text) == text.size()) {
    owned->bytes = std::move(text);
    owned->size = static_cast<int64_t>(owned->bytes.capacity());
    if (make_external(env, owned, 0, value)) return std::nullopt;
    return make_string(env, owned->bytes, value, true);
  }
  size_t units = 0;
  if (form && form->units) {
    owned->units = std::move(form->units);
    units = form->size;
  } else {
    owned->units.reset(new char16_t[text.size()]);
    units = utf8_to_utf16(text, owned->units.get());
    if (units == kNotUtf8) return check(env, napi_create_string_utf8(env, text.data(), text.size(), &value));
  }
  owned->size = static_cast<int64_t>(units * sizeof(char16_t));
  text = std::string();
  if (make_external(env, owned, units, value)) return std::nullopt;
  return check(env, napi_create_string_utf16(env, owned->units.get(), units, &value));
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

std::optional<ErrorRecord> make_result_strings(napi_env env, config::TransformResult&& result, napi_value& code, napi_value& map,
                                               TextForm* form) {
  if (auto failure = make_owned_string(env, std::move(result.code), code, false, form)) return failure;
  if (result.map) return make_map_string(env, std::move(*result.map), map);
  return std::nullopt;
}

std::optional<ErrorRecord> make_map_string(napi_env env, std::string&& map, napi_value& value) {
  // ASCII throughout (syntax/sourcemap.h): not scanned.
  return make_owned_string(env, std::move(map), value, true);
}

}  // namespace jsxc::addon
