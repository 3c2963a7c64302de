/*
 * Walks two syntax trees in step and reports the first place where they differ, as a readable path
 * with both values. compare_trees makes a comparer for each call; node checks a pair of nodes and
 * fields visits their members, which lead back to node through child and list. The cases in fields
 * are generated from nodes.def, so the comparison follows the node schema. All steps share one
 * result, and once a difference is recorded the rest of the walk is skipped.
 */
#include "tree_compare.h"

#include <cmath>
#include <vector>

#include "syntax/ast/visitor.h"

namespace jsxc::tool {

using namespace syntax;

namespace {

// One step of the path from the root to the node being compared: a field name, or a list index.
struct PathStep {
  // Null for an index step. The string is not copied, which works because the keys come from
  // literals in the expanded schema.
  const char* key;
  int64_t index;  // -1 for a field step
};

class TreeComparer {
 public:
  explicit TreeComparer(const TreeCompareOptions& options) : options_(options) {}

  // Moves the result out, so a comparer serves for one run only.
  TreeDifference run(const Node* a, const Node* b) {
    node(a, b);
    return std::move(result_);
  }

 private:
  bool failed() const { return !result_.same; }

  // Only the first failure counts. The path is turned into text at once: the steps body, 0 and
  // expression become "body[0].expression", followed by what differed. An empty path means the
  // roots themselves differ.
  void fail(std::string what) {
    if (failed()) return;
    result_.same = false;
    std::string where;
    for (const PathStep& s : path_) {
      if (s.index >= 0) {
        where += '[' + std::to_string(s.index) + ']';
      } else {
        if (!where.empty()) where += '.';
        where += s.key;
      }
    }
    result_.where = (where.empty() ? std::string("(root)") : where) + ": " + what;
  }

  // Loops because wrappers can be nested, as in ((a)). With the option off, the wrappers are
  // compared like other nodes.
  const Node* unwrap(const Node* n) const {
    if (!options_.ignore_parens) return n;
    while (n && n->kind == NodeKind::ParenthesizedExpression) n = static_cast<const ParenthesizedExpression*>(n)->expression;
    return n;
  }

  void node(const Node* a, const Node* b) {
    a = unwrap(a);
    b = unwrap(b);
    if (!a || !b) {
      // Two null children are equal. The pointers can differ here only when exactly one of them is
      // null.
      if (a != b) fail(std::string(a ? estree_type_name(a->kind) : "null") + " vs " + std::string(b ? estree_type_name(b->kind) : "null"));
      return;
    }
    if (a->kind != b->kind) {
      fail("type " + std::string(estree_type_name(a->kind)) + " vs " + std::string(estree_type_name(b->kind)));
      return;
    }
    // Stops before the recursion goes deeper. The trees are then reported as not the same, and
    // too_deep tells this apart from a real difference.
    if (depth_ >= kMaxWalkDepth) {
      result_.too_deep = true;
      fail("too deeply nested to compare");
      return;
    }
    ++depth_;
    // Relies on the kind check above, because fields casts both nodes to the type of the first.
    fields(a, b);
    --depth_;
  }

  void child(const char* key, const Node* a, const Node* b) {
    path_.push_back({key, -1});
    node(a, b);
    // After a failure the step may stay on the path, since the message is already built and no
    // later one is recorded.
    if (!failed()) path_.pop_back();
  }

  // Pushes one step for the list and one for each element, which gives "body" and then "[0]".
  // Lists of unequal length are reported by their sizes, without looking for the element that
  // differs.
  void list(const char* key, const NodeList& a, const NodeList& b) {
    path_.push_back({key, -1});
    if (a.size() != b.size()) {
      fail(std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items");
      return;
    }
    for (uint32_t i = 0; i < a.size() && !failed(); ++i) {
      path_.push_back({nullptr, i});
      node(a[i], b[i]);
      if (!failed()) path_.pop_back();
    }
    if (!failed()) path_.pop_back();
  }

  // Pushes a step without popping it, because the fail that follows ends the walk.
  void value(const char* key, bool same, std::string a, std::string b) {
    if (same) return;
    path_.push_back({key, -1});
    fail(a + " vs " + b);
  }

  static std::string quoted(std::string_view s) {
    // A view without data means an absent text and is shown as null, while an empty text is shown
    // as a pair of quotes.
    if (!s.data()) return "null";
    constexpr size_t kMax = 60;
    std::string out(1, '"');
    out.append(s.substr(0, kMax));
    out.append(s.size() > kMax ? "...\"" : "\"");
    return out;
  }

  void text(const char* key, std::string_view a, std::string_view b) {
    // Comparing the views alone would call an absent text and an empty one equal, so presence is
    // compared as well.
    bool same = (a.data() == nullptr) == (b.data() == nullptr) && a == b;
    if (!same) value(key, false, quoted(a), quoted(b));
  }
  void number(const char* key, double a, double b) {
    // 0.0 == -0.0 is true, so the signs are compared too and the two count as different. NaN is
    // not equal to itself, so two NaNs are matched explicitly.
    bool same = a == b ? std::signbit(a) == std::signbit(b) : (std::isnan(a) && std::isnan(b));
    if (!same) value(key, false, std::to_string(a), std::to_string(b));
  }
  void flag(const char* key, bool a, bool b) { value(key, a == b, a ? "true" : "false", b ? "true" : "false"); }
  template <class E>
  void enumerator(const char* key, E a, E b) {
    // Enum values are shown as their integers, as no names are at hand for an arbitrary enum.
    value(key, a == b, std::to_string(static_cast<int>(a)), std::to_string(static_cast<int>(b)));
  }

  // Dispatch by schema type. INTERNAL fields carry no JSON name: they are reported by member name.
  void field(const char* key, const Node* a, const Node* b) { child(key, a, b); }
  void field(const char* key, const NodeList& a, const NodeList& b) { list(key, a, b); }
  void field(const char* key, std::string_view a, std::string_view b) { text(key, a, b); }
  void field(const char* key, bool a, bool b) { flag(key, a, b); }
  void field(const char* key, double a, double b) { number(key, a, b); }
  // There is nothing to compare: the value is null on both sides.
  void field(const char*, NullValue, NullValue) {}
  void field(const char* key, const RegexValue& a, const RegexValue& b) {
    text(key, a.pattern, b.pattern);
    if (!failed()) text(key, a.flags, b.flags);
  }
  void field(const char* key, const TemplateValue& a, const TemplateValue& b) {
    text(key, a.raw, b.raw);
    if (!failed()) text(key, a.cooked, b.cooked);
  }
  // Limited to enums. Otherwise the template would also accept a pointer to a specific node type,
  // and as an exact match it would beat the overload taking const Node*.
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void field(const char* key, E a, E b) { enumerator(key, a, b); }

  void fields(const Node* na, const Node* nb) {
    switch (na->kind) {
// Each entry of nodes.def expands to one case: NODE opens it and casts both sides, the field
// macros compare members in schema order, and END closes it.
#define NODE(K, T, C)                                       \
  case NodeKind::K: {                                       \
    [[maybe_unused]] auto* a = static_cast<const K*>(na);   \
    [[maybe_unused]] auto* b = static_cast<const K*>(nb);
// The check before each field keeps the first difference and avoids walking the remaining
// subtrees.
#define FIELD(T, N, J) if (!failed()) field(J, a->N, b->N);
#define INTERNAL(T, N) if (!failed()) field(#N, a->N, b->N);
#define END(K) \
  break;       \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
    }
  }

  TreeCompareOptions options_;
  TreeDifference result_;
  std::vector<PathStep> path_;
  // Counts the nodes between the root and the current one, not all the nodes visited, so wide
  // trees do not reach the limit.
  uint32_t depth_ = 0;
};

}  // namespace

TreeDifference compare_trees(const Node* a, const Node* b, const TreeCompareOptions& options) {
  return TreeComparer(options).run(a, b);
}

}  // namespace jsxc::tool
