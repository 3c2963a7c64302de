// The services that every renderer's lowering uses, one `LoweringServices` per renderer per call.
//
// It holds what each renderer would otherwise keep a copy of:
//   - the call's arena, the source text and the runtime module's name (views that outlive the call);
//   - the error slot (shared/failure.h), which a renderer embedded in another shares with it;
//   - which runtime helpers the file used, over the renderer's own table of helper names;
//   - the built-ins (`builtIns`) the file used, copied into the arena when first registered;
//   - the counters of the generated locals, over the renderer's own table of prefixes;
//   - the imports all of these make: one declaration per used helper, in the table's order, then
//     one per used built-in (`import { For as _$For } from "module";`), in order of first use.
// The renderer keeps its own tables (their order is its import order, its enums index them) and
// what only it knows (templates, delegated events, ...).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/ast.h"
#include "shared/failure.h"
#include "shared/tree_text.h"

namespace jsxc::shared {

// One runtime helper: the name the runtime module exports, and the local that generated code
// calls it by ("insert", "_$insert").
struct HelperName {
  TreeText name;
  TreeText local;
};

// A renderer's helpers in import order, indexed by the renderer's enum of helpers.
using HelperTable = std::span<const HelperName>;
// A renderer's kinds of generated locals, by prefix ("_el" names "_el$", "_el$2", ...), indexed by
// the renderer's enum of locals.
using LocalTable = std::span<const std::string_view>;

class LoweringServices {
 public:
  static constexpr size_t kMaxHelpers = 32;
  static constexpr size_t kMaxLocalKinds = 4;

  // `built_ins` is the `builtIns` option (empty for none); like the source and the module name it
  // outlives the call. The module name is copied into the arena once, for the imports.
  LoweringServices(Arena& arena, std::string_view source, std::string_view module_name, HelperTable helpers, LocalTable locals,
                   std::span<const std::string> built_ins);
  LoweringServices(const LoweringServices&) = delete;
  LoweringServices& operator=(const LoweringServices&) = delete;

  Arena& arena() const { return arena_; }
  std::string_view source() const { return source_; }
  TreeText module_name() const { return module_name_; }

  // ---- The error slot ------------------------------------------------------------------------
  ErrorSlot& error_slot() { return *slot_; }
  const ErrorSlot& error_slot() const { return *slot_; }
  // From now on failures go to `owner`'s slot: a renderer embedded in `owner` fails the call as
  // `owner` does. `owner` must outlive this.
  void share_error_slot(LoweringServices& owner) { slot_ = owner.slot_; }

  // ---- Helpers -------------------------------------------------------------------------------
  template <class Helper>
  void use(Helper helper) {
    used_.set(static_cast<size_t>(helper));
  }
  template <class Helper>
  bool used(Helper helper) const {
    return used_.test(static_cast<size_t>(helper));
  }
  template <class Helper>
  TreeText helper_local(Helper helper) const {
    return helpers_[static_cast<size_t>(helper)].local;
  }

  // ---- Built-ins -----------------------------------------------------------------------------
  std::span<const std::string> built_ins() const { return built_ins_; }
  // Records `name` as used unless it already is; the record is a copy in the arena.
  void register_built_in(std::string_view name);
  // In order of first registration.
  const syntax::ArenaVec<TreeText>& registered_built_ins() const { return registered_built_ins_; }

  // ---- Generated locals ----------------------------------------------------------------------
  // The next local of a kind ("_el$", "_el$2", ...), in the arena.
  template <class Local>
  TreeText next_local(Local kind) {
    return next_local_at(static_cast<size_t>(kind));
  }

  // ---- Imports -------------------------------------------------------------------------------
  // One import per used helper in the table's order, then one per registered built-in.
  NodeList imports() const;
  // `first` followed by the statements of `body`, as the new `body` (nothing changes when `first` is empty).
  void prepend(const NodeList& first, NodeList& body) const;

 private:
  TreeText next_local_at(size_t kind);

  Arena& arena_;
  std::string_view source_;
  TreeText module_name_;
  HelperTable helpers_;
  LocalTable locals_;
  std::span<const std::string> built_ins_;
  ErrorSlot own_slot_;
  ErrorSlot* slot_ = &own_slot_;
  std::bitset<kMaxHelpers> used_;
  uint32_t local_counts_[kMaxLocalKinds] = {};
  syntax::ArenaVec<TreeText> registered_built_ins_;
};

}  // namespace jsxc::shared
