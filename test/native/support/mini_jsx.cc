/*
 * Parses a small subset of JavaScript with JSX by recursive descent, straight from the characters
 * and without a separate tokenizer. Statements call into expressions, expressions go down from
 * conditionals through binary, unary and postfix forms to primaries, and a primary that starts
 * with `<` enters the JSX part, which returns to expressions at each brace. All methods share one
 * cursor, the end of the last token and the first error. A failure moves the cursor to the end of
 * the source, which lets the open calls run out quickly. Nodes are allocated in the caller's
 * arena, which must outlive the tree.
 */
#include "mini_jsx.h"

#include <cctype>
#include <cstdlib>

namespace jsxc::test {

using namespace syntax;

namespace {

// Serves one parse: the cursor only starts at 0 on construction, so a second run() on the same
// object would find nothing left to read.
class Reader {
 public:
  Reader(Arena& arena, std::string_view src) : arena_(arena), src_(src) {}

  MiniParse run() {
    auto* program = make<Program>(0);
    while (skip(), pos_ < src_.size() && ok()) program->body.push_back(arena_, statement());
    // The program covers the whole source, blanks and comments at both ends included, unlike other
    // nodes, which end at their last token.
    program->end = static_cast<uint32_t>(src_.size());
    MiniParse result;
    // After a failure the tree may have gaps, so it is withheld and only the error is returned.
    if (ok()) result.program = program;
    result.error = error_;
    return result;
  }

 private:
  template <class T>
  T* make(uint32_t start) {
    // The end is provisional and equals the start until done() sets it. A node is made before its
    // children are read, when its end is not yet known.
    return make_node<T>(arena_, start, start);
  }
  template <class T>
  T* done(T* node) {
    // Uses the end of the last token and not the cursor, which may already have moved over blanks
    // in search of the next one. In `a + b ;` the cursor stands at 6 when the sum is finished, but
    // the sum ends at 5.
    node->end = static_cast<uint32_t>(last_end_);
    return node;
  }
  bool ok() const { return error_.empty(); }
  void fail(const char* what) {
    // Keeps the first error only, as later ones are mere consequences of it. The position has to
    // be written before the cursor is moved to the end.
    if (ok()) error_ = std::string(what) + " at " + std::to_string(pos_);
    pos_ = src_.size();
  }
  // Gives a zero character beyond the end, so callers can compare without a bounds check.
  char peek(size_t ahead = 0) const { return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0'; }
  // Passes white space and block comments. A comment that is not closed swallows the rest of the
  // source, and line comments are not recognized.
  void skip() {
    while (pos_ < src_.size()) {
      if (std::isspace(static_cast<unsigned char>(src_[pos_]))) {
        ++pos_;
      } else if (src_.substr(pos_, 2) == "/*") {
        size_t end = src_.find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? src_.size() : end + 2;
      } else {
        break;
      }
    }
  }
  // Compares plain text and knows no word boundaries, so keywords are tested with at_word() first.
  // On a mismatch the blanks before the token stay skipped, but the end of the last token is left
  // alone.
  bool eat(std::string_view token) {
    skip();
    if (src_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    last_end_ = pos_;
    return true;
  }
  void expect(std::string_view token) {
    if (!eat(token)) fail("expected token");
  }
  static bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
  // With `jsx` set a hyphen belongs to the name, so `data-id` is one word there, while in an
  // expression `a-b` is a subtraction. The result is empty if no name stands here, and the callers
  // have to check for that.
  std::string_view word(bool jsx = false) {
    skip();
    size_t start = pos_;
    while (pos_ < src_.size() && (ident_char(src_[pos_]) || (jsx && src_[pos_] == '-'))) ++pos_;
    last_end_ = pos_;
    return src_.substr(start, pos_ - start);
  }
  // Looks at the character after the word as well, so `constant` does not count as `const`.
  // Nothing but blanks is consumed.
  bool at_word(std::string_view w) {
    skip();
    return src_.substr(pos_, w.size()) == w && !ident_char(peek(w.size()));
  }
  Identifier* identifier() {
    skip();
    auto* id = make<Identifier>(static_cast<uint32_t>(pos_));
    id->name = word();
    if (id->name.empty()) fail("expected identifier");
    return done(id);
  }

  // ---- Statements ------------------------------------------------------------------------------
  Node* statement() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    if (at_word("function")) {
      eat("function");
      auto* fn = make<FunctionDeclaration>(start);
      fn->id = identifier();
      // Function declarations are read with an empty parameter list only.
      expect("(");
      expect(")");
      fn->body = block();
      return done(fn);
    }
    if (at_word("class")) {
      eat("class");
      auto* cls = make<ClassDeclaration>(start);
      cls->id = identifier();
      skip();
      auto* body = make<ClassBody>(static_cast<uint32_t>(pos_));
      expect("{");
      // The test of ok() is what ends this loop after an error: the cursor is then at the end,
      // where peek() gives a zero character and never the brace. The other list loops depend on it
      // in the same way.
      while (skip(), ok() && peek() != '}') {
        auto* field = make<PropertyDefinition>(static_cast<uint32_t>(pos_));
        field->key = identifier();
        if (eat("=")) field->value = assignment();
        expect(";");
        body->body.push_back(arena_, done(field));
      }
      expect("}");
      cls->body = done(body);
      return done(cls);
    }
    if (at_word("return")) {
      eat("return");
      auto* ret = make<ReturnStatement>(start);
      skip();
      // A plain `return;` leaves the argument null.
      if (peek() != ';') ret->argument = expression();
      expect(";");
      return done(ret);
    }
    for (auto [text, kind] : {std::pair{"const", VarKind::Const}, {"let", VarKind::Let}, {"var", VarKind::Var}}) {
      if (!at_word(text)) continue;
      eat(text);
      auto* decl = make<VariableDeclaration>(start);
      decl->var_kind = kind;
      do {
        skip();
        auto* declarator = make<VariableDeclarator>(static_cast<uint32_t>(pos_));
        declarator->id = identifier();
        // Reads a single expression, as there is no comma operator in this subset. The comma is
        // thus free to separate declarators.
        if (eat("=")) declarator->init = assignment();
        decl->declarations.push_back(arena_, done(declarator));
      } while (eat(","));
      expect(";");
      return done(decl);
    }
    // At the start of a statement a brace opens a block, so an object literal there has to be put
    // in parentheses.
    if (peek() == '{') return block();
    auto* stmt = make<ExpressionStatement>(start);
    stmt->expression = expression();
    expect(";");
    return done(stmt);
  }
  BlockStatement* block() {
    skip();
    auto* block = make<BlockStatement>(static_cast<uint32_t>(pos_));
    expect("{");
    while (skip(), ok() && peek() != '}') block->body.push_back(arena_, statement());
    expect("}");
    return done(block);
  }

  // ---- Expressions -----------------------------------------------------------------------------
  Node* expression() { return assignment(); }
  // Reads an arrow function or a conditional, and falls through to a binary expression if there is
  // no `?`. The operator `=` is not handled here. It is read only by declarators, class fields and
  // JSX attributes.
  Node* assignment() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    // An arrow function has to begin with exactly `()`, without parameters or a blank between the
    // parentheses.
    if (src_.substr(pos_, 2) == "()") {
      size_t save = pos_;
      pos_ += 2;
      if (eat("=>")) {
        auto* arrow = make<ArrowFunctionExpression>(start);
        skip();
        if (peek() == '{') {
          arrow->body = block();
        } else {
          arrow->body = assignment();
          arrow->expression = true;
        }
        return done(arrow);
      }
      // No arrow followed, so the cursor goes back and the parenthesis is read again as an
      // ordinary operand. The end of the last token needs no restoring, because neither the step
      // over `()` nor the failed eat() touched it.
      pos_ = save;
    }
    Node* test = binary(0);
    if (!eat("?")) return test;
    auto* cond = make<ConditionalExpression>(start);
    cond->test = test;
    cond->consequent = assignment();
    expect(":");
    // Reading the alternate with assignment() nests to the right: `a ? b : c ? d : e` has the
    // second conditional inside the first.
    cond->alternate = assignment();
    return done(cond);
  }
  struct BinOp {
    std::string_view text;
    Op op;
    int prec;
    bool logical;
  };
  // Takes only operators that bind more tightly than `min_prec`. For `a - b - c` the right side is
  // read with 10, so the second minus (10 > 10 is false) is left to the loop, which builds (a - b)
  // - c. For `a + b * c` the star has 11 and is taken into the right side.
  Node* binary(int min_prec) {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    Node* left = unary();
    static constexpr BinOp kOps[] = {{"??", Op::Coalesce, 1, true}, {"||", Op::LogicalOr, 2, true}, {"&&", Op::LogicalAnd, 3, true},
                                     {"===", Op::StrictEq, 7, false}, {">", Op::Gt, 8, false},     {"<", Op::Lt, 8, false},
                                     {"+", Op::Add, 10, false},       {"-", Op::Sub, 10, false},   {"*", Op::Mul, 11, false}};
    for (;;) {
      skip();
      const BinOp* found = nullptr;
      for (const BinOp& op : kOps)
        if (src_.substr(pos_, op.text.size()) == op.text && op.prec > min_prec) {
          found = &op;
          break;
        }
      if (!found) return left;
      pos_ += found->text.size();
      Node* right = binary(found->prec);
      if (found->logical) {
        auto* node = make<LogicalExpression>(start);
        node->left = left, node->operator_ = found->op, node->right = right;
        left = done(node);
      } else {
        auto* node = make<BinaryExpression>(start);
        node->left = left, node->operator_ = found->op, node->right = right;
        left = done(node);
      }
    }
  }
  Node* unary() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    for (auto [text, op] : {std::pair{"!", Op::Not}, {"-", Op::Neg}}) {
      if (!eat(text)) continue;
      auto* node = make<UnaryExpression>(start);
      node->operator_ = op;
      node->prefix = true;
      // Calls itself so that `!!a` nests, and stops below the binary level, so `-a * b` negates a
      // alone.
      node->argument = unary();
      return done(node);
    }
    return postfix();
  }
  Node* postfix() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    Node* e = primary();
    // Remembers whether any link was optional. The wrapper is added once, around the finished
    // chain: in `a?.b.c` it encloses both member accesses, and only the inner one is marked
    // optional.
    bool chain = false;
    for (;;) {
      bool optional = eat("?.");
      if (optional || eat(".")) {
        auto* member = make<MemberExpression>(start);
        member->object = e;
        member->property = identifier();
        member->optional = optional;
        chain |= optional;
        e = done(member);
      } else if (eat("(")) {
        auto* call = make<CallExpression>(start);
        call->callee = e;
        // Looking for the closing parenthesis before each argument allows both an empty list and a
        // trailing comma.
        while (skip(), ok() && peek() != ')') {
          call->arguments.push_back(arena_, assignment());
          if (!eat(",")) break;
        }
        expect(")");
        e = done(call);
      } else {
        break;
      }
    }
    if (!chain) return e;
    auto* wrapper = make<ChainExpression>(start);
    wrapper->expression = e;
    return done(wrapper);
  }
  Node* primary() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    char c = peek();
    // A `<` where an operand is expected opens an element. The less-than sign is looked for only
    // after an operand, in binary(), so the two do not collide.
    if (c == '<') return jsx();
    if (c == '(') {
      eat("(");
      auto* paren = make<ParenthesizedExpression>(start);
      paren->expression = expression();
      expect(")");
      return done(paren);
    }
    if (c == '"' || c == '\'') return string_literal();
    if (std::isdigit(static_cast<unsigned char>(c))) {
      char* end = nullptr;
      auto* num = make<NumericLiteral>(start);
      num->value = std::strtod(src_.data() + pos_, &end);
      pos_ = static_cast<size_t>(end - src_.data());
      last_end_ = pos_;
      // The raw text is exactly what strtod() consumed, so `1.50` keeps its spelling beside the
      // value 1.5.
      num->raw = src_.substr(start, pos_ - start);
      return done(num);
    }
    if (c == '{') return object();
    if (c == '[') {
      eat("[");
      auto* array = make<ArrayExpression>(start);
      while (skip(), ok() && peek() != ']') {
        array->elements.push_back(arena_, assignment());
        if (!eat(",")) break;
      }
      expect("]");
      return done(array);
    }
    if (at_word("true") || at_word("false")) {
      auto* b = make<BooleanLiteral>(start);
      // The value has to be read before word() moves the cursor past the literal.
      b->value = at_word("true");
      b->raw = word();
      return done(b);
    }
    if (at_word("null")) {
      auto* n = make<NullLiteral>(start);
      n->raw = word();
      return done(n);
    }
    if (at_word("this")) {
      word();
      return done(make<ThisExpression>(start));
    }
    // Whatever matched nothing above ends here, so an unexpected character is reported as a
    // missing identifier.
    return identifier();
  }
  StringLiteral* string_literal() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    char quote = peek();
    // The string ends at the next quote of the same sort, so `"it's"` is read whole.
    size_t end = src_.find(quote, pos_ + 1);
    if (end == std::string_view::npos) {
      fail("unterminated string");
      return make<StringLiteral>(start);
    }
    auto* str = make<StringLiteral>(start);
    str->raw = src_.substr(pos_, end + 1 - pos_);
    str->value = src_.substr(pos_ + 1, end - pos_ - 1);  // the tests use no escapes
    pos_ = last_end_ = end + 1;
    return done(str);
  }
  Node* object() {
    skip();
    auto* obj = make<ObjectExpression>(static_cast<uint32_t>(pos_));
    expect("{");
    while (skip(), ok() && peek() != '}') {
      uint32_t start = static_cast<uint32_t>(pos_);
      if (eat("...")) {
        auto* spread = make<SpreadElement>(start);
        spread->argument = assignment();
        obj->properties.push_back(arena_, done(spread));
      } else {
        // A key may be computed, a string, a number or a name, and a colon and a value must
        // follow. Shorthand properties and methods are not part of this subset.
        auto* prop = make<Property>(start);
        if (eat("[")) {
          prop->key = assignment();
          prop->computed = true;
          expect("]");
        } else if (peek() == '"' || peek() == '\'') {
          prop->key = string_literal();
        } else if (std::isdigit(static_cast<unsigned char>(peek()))) {
          prop->key = primary();
        } else {
          prop->key = identifier();
        }
        expect(":");
        prop->value = assignment();
        obj->properties.push_back(arena_, done(prop));
      }
      if (!eat(",")) break;
    }
    expect("}");
    return done(obj);
  }

  // ---- JSX -------------------------------------------------------------------------------------
  Node* jsx_name() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    auto* id = make<JSXIdentifier>(start);
    id->name = word(true);
    if (id->name.empty()) fail("expected JSX name");
    done(id);
    // Looks at the very next character without skipping blanks, so the colon or dot must touch the
    // name. `a:b` gives a namespaced name, and `A.B.C` nests to the left, with A.B as the object
    // of C.
    if (peek() == ':') {
      ++pos_;
      auto* ns = make<JSXNamespacedName>(start);
      ns->namespace_ = id;
      auto* local = make<JSXIdentifier>(static_cast<uint32_t>(pos_));
      local->name = word(true);
      ns->name = done(local);
      return done(ns);
    }
    Node* name = id;
    while (peek() == '.') {
      ++pos_;
      auto* member = make<JSXMemberExpression>(start);
      member->object = name;
      auto* property = make<JSXIdentifier>(static_cast<uint32_t>(pos_));
      property->name = word(true);
      member->property = done(property);
      name = done(member);
    }
    return name;
  }
  JSXExpressionContainer* container(uint32_t start) {
    auto* box = make<JSXExpressionContainer>(start);
    skip();
    if (peek() == '}') {
      box->expression = make<JSXEmptyExpression>(static_cast<uint32_t>(pos_));
    } else {
      box->expression = expression();
    }
    expect("}");
    return done(box);
  }
  Node* jsx() {
    skip();
    uint32_t start = static_cast<uint32_t>(pos_);
    expect("<");
    if (eat(">")) {
      auto* fragment = make<JSXFragment>(start);
      fragment->openingFragment = make<JSXOpeningFragment>(start);
      children(fragment->children);
      expect("</");
      expect(">");
      fragment->closingFragment = make<JSXClosingFragment>(start);
      return done(fragment);
    }
    auto* element = make<JSXElement>(start);
    auto* opening = make<JSXOpeningElement>(start);
    opening->name = jsx_name();
    for (;;) {
      skip();
      uint32_t at = static_cast<uint32_t>(pos_);
      if (eat("{")) {
        expect("...");
        auto* spread = make<JSXSpreadAttribute>(at);
        spread->argument = assignment();
        expect("}");
        opening->attributes.push_back(arena_, done(spread));
        continue;
      }
      // Without the test of ok() a failed name would keep this loop going forever, because the end
      // of the source is neither `/` nor `>`.
      if (peek() == '/' || peek() == '>' || !ok()) break;
      auto* attribute = make<JSXAttribute>(at);
      attribute->name = jsx_name();
      if (eat("=")) {
        skip();
        uint32_t value_start = static_cast<uint32_t>(pos_);
        // The value is read directly and not through expression(), where the `>` that closes the
        // tag could be taken for a greater-than sign. An attribute without `=` keeps a null value.
        if (peek() == '"' || peek() == '\'')
          attribute->value = string_literal();
        else if (eat("{"))
          attribute->value = container(value_start);
        else
          attribute->value = jsx();
      }
      opening->attributes.push_back(arena_, done(attribute));
    }
    element->openingElement = opening;
    if (eat("/>")) {
      opening->selfClosing = true;
      done(opening);
      return done(element);
    }
    expect(">");
    // The opening tag must be finished before its children are read, since they move the end of
    // the last token.
    done(opening);
    children(element->children);
    expect("</");
    skip();
    auto* closing = make<JSXClosingElement>(static_cast<uint32_t>(pos_));
    closing->name = jsx_name();
    expect(">");
    element->closingElement = done(closing);
    return done(element);
  }
  // Does not skip blanks between children, because white space is part of the text in JSX. It
  // stops in front of `</` and leaves the closing tag to the caller.
  void children(NodeList& out) {
    while (ok() && pos_ < src_.size()) {
      uint32_t start = static_cast<uint32_t>(pos_);
      char c = peek();
      if (c == '<') {
        if (peek(1) == '/') return;
        out.push_back(arena_, jsx());
      } else if (c == '{') {
        ++pos_;
        skip();
        if (eat("...")) {
          auto* spread = make<JSXSpreadChild>(start);
          spread->expression = expression();
          expect("}");
          out.push_back(arena_, done(spread));
        } else {
          out.push_back(arena_, container(start));
        }
      } else {
        // The text runs up to the next tag or brace and is at least one character long here, so
        // the loop always advances. Entities are not decoded, so value and raw text are the same.
        size_t end = src_.find_first_of("<{", pos_);
        if (end == std::string_view::npos) end = src_.size();
        auto* text = make<JSXText>(start);
        text->raw = text->value = src_.substr(pos_, end - pos_);
        pos_ = last_end_ = end;
        out.push_back(arena_, done(text));
      }
    }
  }

  Arena& arena_;
  std::string_view src_;
  size_t pos_ = 0;
  // End of the last token consumed, at or before `pos_`, from which done() takes the end of a
  // node.
  size_t last_end_ = 0;
  std::string error_;
};

}  // namespace

// The reader can be a temporary, as the nodes live in the arena and the error is returned as part
// of the result.
MiniParse parse_mini_jsx(Arena& arena, std::string_view source) { return Reader(arena, source).run(); }

}  // namespace jsxc::test
