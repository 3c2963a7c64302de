// Shorthand JSX forms, rewritten in place into the longhand that every renderer reads:
//   - an element or fragment written directly as an attribute value is the expression container
//     holding it: `icon=<Icon/>` reads as `icon={<Icon/>}`, `slot=<>a</>` as `slot={<>a</>}`;
//   - a fragment among the children of an element or fragment is replaced by its own children, in
//     order and at any depth: `<div>a<>b<>c</></>d</div>` reads as `<div>abcd</div>`, each text
//     keeping its own trimming;
//   - `children={c}` on a native element without spreads is its content when it has no JSX
//     children (`<p children={c}/>` reads as `<p>{c}</p>`), and is dropped when it has them.
// Each lowering calls these on the element or fragment it is about to read, before it looks at its
// attributes or children. Both are idempotent and linear in the attributes and children they touch;
// they allocate (in the arena) only where a shorthand form is present.
#pragma once

#include <optional>
#include <string_view>

#include "shared/tree_text.h"
#include "syntax/arena.h"
#include "syntax/ast/ast.h"

namespace jsxc::shared {

void normalize_jsx_element(syntax::Arena& arena, syntax::JSXElement* element);
void normalize_jsx_fragment(syntax::Arena& arena, syntax::JSXFragment* fragment);

// Lowerings that read children after `normalize_jsx_*` meet no fragment among them; should one
// ever get through, this is what they report rather than dropping it.
inline constexpr std::string_view kUnsplicedFragment = "internal error: a fragment among the children was not spliced";

// What the namespace of an attribute name asks for. Six namespaces are directives of the compiler;
// every other one (`xlink:`, `xml:`, `xmlns:`, or any prefix at all) is part of the attribute's name.
enum class AttributeForm : uint8_t {
  Plain,      // `title`
  Named,      // `xlink:href`, `xml:lang`, `foo:bar`: an attribute named as written
  Prop,       // `prop:scrollTop`: a property, set once
  On,         // `on:Custom`: a listener for the event named as written, never delegated
  OnCapture,  // `oncapture:focus`: the same, in the capture phase
  Use,        // `use:tooltip`: a directive, called with the element
  Attr,       // `attr:value`: always an attribute, never a property
  Bool,       // `bool:hidden`: present exactly when the value is truthy
};

struct AttributeName {
  AttributeForm form = AttributeForm::Plain;
  TreeText prefix;  // empty for plain names
  TreeText local;   // the name after the colon, or the plain name
};

AttributeName attribute_name(const syntax::JSXAttribute* attribute);
// "xlink:href" for a namespaced name (joined in the arena), the name itself for a plain one.
TreeText qualified_attribute_name(syntax::Arena& arena, const AttributeName& name);

// The truthiness of a value known from its literal alone (`true`, `0`, `""`, `null`, `undefined`);
// none for anything else. An attribute without a value is true.
std::optional<bool> static_truthiness(const syntax::Node* value);

// Whether `use:NAME` can call NAME: an identifier reference in module code (no reserved word, no
// "-" as in `use:my-tip`).
bool is_directive_name(std::string_view name);
// `use:NAME` calls the function NAME, so NAME must be an identifier.
inline constexpr std::string_view kUseDirectiveName = "A use: directive is named by an identifier, as in use:tooltip";
// A listener is a function; `on:click="go()"` has no meaning.
inline constexpr std::string_view kListenerValue = "An on: or oncapture: listener takes an expression, as in on:click={handler}";

}  // namespace jsxc::shared
