// Declared names per scope (redeclaration checks), labels' partners, private names of classes.
//
// Names live in one table for the whole parse: each slot holds the newest entry of a name, and
// entries chain to older ones in enclosing scopes. Leaving a scope pops its entries and restores the
// slots, so no scope owns a map of its own.
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "syntax/parser/parser_impl.h"

namespace jsxc::syntax {

namespace {
// Names are short: mix eight bytes at a time. The last one to seven bytes are read as two
// overlapping four-byte words, or as their first, middle and last bytes: fixed-size loads that
// stay inside the name, no call of memcpy.
uint32_t hash_name(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  const size_t r = n - i;
  uint64_t tail = 0;
  if (r >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p + i, 4);
    std::memcpy(&b, p + i + r - 4, 4);
    tail = a | static_cast<uint64_t>(b) << 32;
  } else if (r > 0) {
    tail = static_cast<uint64_t>(static_cast<unsigned char>(p[i])) |
           static_cast<uint64_t>(static_cast<unsigned char>(p[i + r / 2])) << 8 |
           static_cast<uint64_t>(static_cast<unsigned char>(p[i + r - 1])) << 16;
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  return static_cast<uint32_t>(h);
}

// Names of equal hashes are nearly always equal: compared in place, without a call of memcmp.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

// Probing reads only the hashes (4 bytes a slot, 0 for an empty one), so that a miss on a big
// table touches one cache line instead of one per probed name; names are compared on a hash match.
uint32_t Parser::find_slot(std::string_view name) {
  if (slot_count_ * 2 >= slot_capacity_) {
    // Grow and rehash (slots keep their heads).
    std::unique_ptr<std::byte[]> old_storage = std::move(slot_storage_);
    const std::string_view* old_names = slot_names_;
    const uint32_t* old_heads = slot_heads_;
    const uint32_t* old_hashes = slot_hashes_;
    const uint8_t* old_flags = slot_flags_;
    const uint32_t* old_private_heads = slot_private_heads_;
    const uint32_t* old_label_heads = slot_label_heads_;
    const size_t old_cap = slot_capacity_;
    size_t cap = old_cap == 0 ? 256 : old_cap * 2;
    // Names first, then the 4-byte arrays, then the flags: each array starts aligned.
    slot_storage_ = std::make_unique_for_overwrite<std::byte[]>(cap * (sizeof(std::string_view) + 4 * sizeof(uint32_t) + 1));
    std::byte* at = slot_storage_.get();
    // Only the hashes need a value (0: free); a slot's other fields are written when it is taken.
    auto carve = [&](auto*& array) {
      using T = std::remove_reference_t<decltype(*array)>;
      array = reinterpret_cast<T*>(at);
      at += cap * sizeof(T);
    };
    carve(slot_names_);
    carve(slot_heads_);
    carve(slot_hashes_);
    carve(slot_private_heads_);
    carve(slot_label_heads_);
    carve(slot_flags_);
    std::memset(static_cast<void*>(slot_hashes_), 0, cap * sizeof(uint32_t));
    slot_capacity_ = static_cast<uint32_t>(cap);
    for (size_t i = 0; i < old_cap; ++i) {
      if (!old_hashes[i]) continue;
      uint32_t s = old_hashes[i] & (cap - 1);
      while (slot_hashes_[s]) s = (s + 1) & (cap - 1);
      slot_names_[s] = old_names[i];
      slot_heads_[s] = old_heads[i];
      slot_hashes_[s] = old_hashes[i];
      slot_flags_[s] = old_flags[i];
      slot_private_heads_[s] = old_private_heads[i];
      slot_label_heads_[s] = old_label_heads[i];
      for (uint32_t e = old_heads[i]; e != kNoPos; e = entries_[e].older) entries_[e].slot = s;
      for (uint32_t p = old_private_heads[i]; p != kNoPos; p = private_names_[p].older) private_names_[p].slot = s;
      for (uint32_t l = old_label_heads[i]; l != kNoPos; l = labels_[l].older) labels_[l].slot = s;
    }
  }
  size_t mask = slot_capacity_ - 1;
  uint32_t h = hash_name(name);
  if (!h) h = 1;
  uint32_t s = h & mask;
  const uint32_t* hashes = slot_hashes_;
  while (hashes[s]) {
    if (hashes[s] == h && same_name(slot_names_[s], name)) return s;
    s = (s + 1) & mask;
  }
  slot_names_[s] = name;
  slot_heads_[s] = kNoPos;
  slot_hashes_[s] = h;
  slot_flags_[s] = 0;
  slot_private_heads_[s] = kNoPos;
  slot_label_heads_[s] = kNoPos;
  ++slot_count_;
  return s;
}


// Entries of the scope are unlinked from their names' chains. Entries made meanwhile for outer
// scopes ("{ var a; }" declares a in the function scope too) stay linked.
void Parser::exit_scope() {
  Scope s = scopes_.back();
  uint32_t index = static_cast<uint32_t>(scopes_.size() - 1);
  bool all_dead = true;
  for (size_t i = entries_.size(); i-- > s.first_entry;) {
    NameEntry& e = entries_[i];
    if (e.scope != index) {
      if (e.scope != kNoPos) all_dead = false;
      continue;
    }
    uint32_t* link = &slot_heads_[e.slot];
    while (*link != kNoPos && *link != i) link = &entries_[*link].older;
    if (*link == i) *link = e.older;
    e.scope = kNoPos;
  }
  if (all_dead) entries_.resize(s.first_entry);
  scopes_.pop_back();
}

bool Parser::treat_functions_as_var(uint32_t scope_index) {
  uint8_t f = scopes_[scope_index].flags;
  return (f & kScopeFunction) || (!module_ && (f & kScopeTop));
}

bool Parser::top_scope_declares(uint32_t slot) {
  for (uint32_t e = slot_heads_[slot]; e != kNoPos; e = entries_[e].older)
    if (entries_[e].scope == 0) return true;
  return false;
}

// The rules of redeclaration: in one scope a lexical name clashes with every other declaration of
// that name; "var" clashes with lexical names of every scope up to its function; sloppy-mode
// function declarations behave like "var" at the top of a function or script ("function f(){}
// var f;" is fine, "{ function f(){} let f; }" is not), and two of them may share a name in a block
// ("{ function f(){} function f(){} }" in sloppy mode, Annex B).
bool Parser::declare_name(std::string_view name, Bind bind, uint32_t start, uint32_t end) {
  if (bind == Bind::None || bind == Bind::Outside) return true;
  const uint32_t cur = static_cast<uint32_t>(scopes_.size() - 1);
  if (ts()) {
    const Scope& scope = scopes_[cur];
    if (!(bind == Bind::Var && declaring_params_) && !(bind == Bind::Lexical && entries_.size() > scope.first_entry)) {
      // Neither a parameter nor a lexical name where parameters are: nothing to look up now (the
      // only entries TypeScript records are parameters, made in their function's scope).
      bool file_level = bind == Bind::Var ? ts_declaration_is_file_level(true) : cur == 0 || (scope.flags & kScopeGlobal);
      ts_declarations_.push_back(arena_, {name, file_level});
      return true;
    }
  }
  uint32_t slot = find_slot(name);
  if (ts()) {
    // TypeScript merges declarations ("class A {} interface A {}", overloads, namespaces), so
    // only parameters are recorded, for the one redeclaration that nothing merges: a lexical
    // declaration of a parameter's name in the function's top-level scope; and the names that
    // the file's top level declares.
    note_ts_declaration_in_slot(slot, bind == Bind::Var);
    bool is_param = false;
    for (uint32_t e = slot_heads_[slot]; e != kNoPos && !is_param; e = entries_[e].older)
      is_param = entries_[e].scope == cur && entries_[e].bind == Bind::Var;
    if (bind == Bind::Var && declaring_params_ && !is_param) {
      entries_.push_back({name, cur, Bind::Var, slot_heads_[slot], slot});
      slot_heads_[slot] = static_cast<uint32_t>(entries_.size() - 1);
    } else if (bind == Bind::Lexical && is_param) {
      fail(format("Identifier `", name, "` has already been declared"), start, end);
      return false;
    }
    return true;
  }
  // The kinds the name is bound as in `scope` (a bit per Bind), from one walk over its chain.
  auto binds_in = [&](uint32_t scope) {
    unsigned binds = 0;
    for (uint32_t e = slot_heads_[slot]; e != kNoPos; e = entries_[e].older)
      if (entries_[e].scope == scope) binds |= 1u << static_cast<unsigned>(entries_[e].bind);
    return binds;
  };
  constexpr auto bit = [](Bind b) { return 1u << static_cast<unsigned>(b); };
  // One entry per (scope, kind) and name: "var x; var x; ..." keeps the chain of x short (a
  // simple catch parameter is the one entry of its scope).
  auto add = [&](uint32_t scope, Bind b) {
    entries_.push_back({name, scope, b, slot_heads_[slot], slot});
    slot_heads_[slot] = static_cast<uint32_t>(entries_.size() - 1);
  };
  bool redeclared = false;
  if (bind == Bind::Lexical) {
    redeclared = binds_in(cur) & (bit(Bind::Lexical) | bit(Bind::Function) | bit(Bind::Var) | bit(Bind::SimpleCatch));
    if (!redeclared) add(cur, Bind::Lexical);
  } else if (bind == Bind::SimpleCatch) {
    add(cur, Bind::SimpleCatch);
  } else if (bind == Bind::Function) {
    unsigned binds = binds_in(cur);
    redeclared = (binds & (bit(Bind::Lexical) | bit(Bind::SimpleCatch))) ||
                 (!treat_functions_as_var(cur) && (binds & bit(Bind::Var)));
    if (!redeclared && !(binds & bit(Bind::Function))) add(cur, Bind::Function);
  } else {  // Var
    for (int32_t i = static_cast<int32_t>(cur); i >= 0; --i) {
      uint32_t si = static_cast<uint32_t>(i);
      unsigned binds = binds_in(si);
      if ((binds & bit(Bind::Lexical)) || (!treat_functions_as_var(si) && (binds & bit(Bind::Function)))) {
        redeclared = true;
        break;
      }
      if (!(binds & bit(Bind::Var))) add(si, Bind::Var);
      if (scopes_[si].flags & (kScopeFunction | kScopeTop)) break;
    }
  }
  if (redeclared) {
    fail(format("Identifier `", name, "` has already been declared"), start, end);
    return false;
  }
  return true;
}

// A name declared in the file's top-level scope, or in a "declare global" body, is the file's own:
// "export { X }" may name it. A "var" in a block binds where the block's function, namespace or
// file does.
// The names are only read by check_local_exports, for the names of export lists: they are kept
// in order and go into the name table then, if the file has such a list.
void Parser::note_ts_declaration(std::string_view name, bool hoisted) {
  ts_declarations_.push_back(arena_, {name, ts_declaration_is_file_level(hoisted)});
}

void Parser::note_ts_declaration_in_slot(uint32_t slot, bool hoisted) {
  slot_flags_[slot] |= ts_declaration_is_file_level(hoisted) ? kSlotDeclared | kSlotFileDeclared : kSlotDeclared;
}

bool Parser::ts_declaration_is_file_level(bool hoisted) const {
  size_t s = scopes_.size() - 1;
  if (hoisted)
    while (s > 0 && !(scopes_[s].flags & (kScopeFunction | kScopeNamespace | kScopeAmbientModule))) --s;
  return s == 0 || (scopes_[s].flags & kScopeGlobal);
}

void Parser::flush_ts_declarations() {
  for (const TsDeclaration& d : ts_declarations_) {
    const uint32_t slot = find_slot(d.name);  // first: a growth moves the arrays
    slot_flags_[slot] |= d.file_level ? kSlotDeclared | kSlotFileDeclared : kSlotDeclared;
  }
  ts_declarations_.clear();
}

bool Parser::check_ts_function_name(std::string_view name, uint32_t start, uint32_t end) {
  size_t s = scopes_.size() - 1;
  if (!strict_)
    while (s > 0 && !(scopes_[s].flags & (kScopeFunction | kScopeNamespace | kScopeAmbientModule))) --s;
  // TypeScript records parameters only (see declare_name).
  const uint32_t slot = find_slot(name);  // first: a growth moves the arrays
  for (uint32_t e = slot_heads_[slot]; e != kNoPos; e = entries_[e].older) {
    if (entries_[e].scope == s) {
      fail(format("Identifier `", name, "` has already been declared"), start, end);
      return false;
    }
  }
  return true;
}

// A function's first kLinearLabels nested labels are compared one by one (most functions have none
// or one); deeper ones go through the name table, so that a break in 5,000 nested labels costs
// what one in a single label does.
const Parser::Label* Parser::find_label(std::string_view name) {
  size_t deep = label_base_ + kLinearLabels;
  size_t linear_end = std::min(labels_.size(), deep);
  for (size_t i = label_base_; i < linear_end; ++i)
    if (labels_[i].name == name) return &labels_[i];
  if (labels_.size() <= deep) return nullptr;
  const uint32_t slot = find_slot(name);  // first: a growth moves the arrays
  uint32_t newest = slot_label_heads_[slot];
  return newest != kNoPos && newest >= deep ? &labels_[newest] : nullptr;
}

void Parser::push_label(std::string_view name, bool loop, uint32_t label_start, uint32_t body_start) {
  uint32_t slot = kNoPos, older = kNoPos;
  if (labels_.size() >= label_base_ + kLinearLabels) {
    slot = find_slot(name);
    older = slot_label_heads_[slot];
    slot_label_heads_[slot] = static_cast<uint32_t>(labels_.size());
  }
  labels_.push_back({name, loop, label_start, body_start, older, slot});
}

void Parser::pop_label() {
  // The slot is read now: the table may have grown (and moved it) since the push.
  if (labels_.back().slot != kNoPos) slot_label_heads_[labels_.back().slot] = labels_.back().older;
  labels_.pop_back();
}

bool Parser::check_for_of_var_against_catch(Node* target) {
  if (target->kind != NodeKind::Identifier) return true;
  auto* id = static_cast<Identifier*>(target);
  uint32_t slot = find_slot(id->name);
  for (size_t i = scopes_.size(); i-- > 0;) {
    for (uint32_t e = slot_heads_[slot]; e != kNoPos; e = entries_[e].older) {
      if (entries_[e].scope == i && entries_[e].bind == Bind::SimpleCatch) {
        fail(format("Identifier `", id->name, "` has already been declared"), id->start, id->end);
        return false;
      }
    }
    if (scopes_[i].flags & (kScopeFunction | kScopeTop)) break;
  }
  return true;
}

void Parser::enter_class_privates() {
  private_frames_.push_back({static_cast<uint32_t>(private_names_.size()), static_cast<uint32_t>(private_uses_.size())});
}

// Private names chain through the name table as scope entries do: a slot holds the newest private
// name of its spelling, which belongs to the innermost class when its index is in that class's frame.
bool Parser::declare_private(std::string_view name, uint8_t kind, bool is_static, uint32_t start, uint32_t end) {
  uint32_t first = private_frames_.back().first_name;
  uint32_t slot = find_slot(name);
  uint32_t newest = slot_private_heads_[slot];
  if (newest != kNoPos && newest >= first) {
    PrivateName& p = private_names_[newest];
    // A getter and a setter of the same placement may share a name.
    bool pair = ((p.kind == 1 && kind == 2) || (p.kind == 2 && kind == 1)) && p.is_static == is_static;
    if (!pair) {
      fail(format("Private field `#", name, "` has already been declared"), start, end);
      return false;
    }
    p.kind = 3;
    return true;
  }
  private_names_.push_back({name, kind, is_static, newest, slot});
  slot_private_heads_[slot] = static_cast<uint32_t>(private_names_.size() - 1);
  return true;
}

void Parser::drop_private_names(size_t count) {
  for (size_t j = private_names_.size(); j-- > count;) slot_private_heads_[private_names_[j].slot] = private_names_[j].older;
  private_names_.resize(count);
}

void Parser::use_private(std::string_view name, uint32_t start, uint32_t end) {
  private_uses_.push_back({name, start, end});
}

// Resolves the uses of the innermost class against its names; the rest go to the enclosing class,
// or are errors at the outermost one.
bool Parser::exit_class_privates() {
  PrivateFrame f = private_frames_.back();
  private_frames_.pop_back();
  size_t keep = f.first_use;
  for (size_t i = f.first_use; i < private_uses_.size(); ++i) {
    const uint32_t slot = find_slot(private_uses_[i].name);  // first: a growth moves the arrays
    uint32_t newest = slot_private_heads_[slot];
    if (newest != kNoPos && newest >= f.first_name) continue;
    if (private_frames_.empty()) {
      fail(format("Private field `#", private_uses_[i].name, "` must be declared in an enclosing class"),
           private_uses_[i].start, private_uses_[i].end);
      return false;
    }
    private_uses_[keep++] = private_uses_[i];
  }
  private_uses_.resize(keep);
  drop_private_names(f.first_name);
  return true;
}

}  // namespace jsxc::syntax
