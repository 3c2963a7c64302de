// The lowering services: helper flags over a renderer's table, built-ins kept in the arena, local
// counters per kind, the imports they make, and an error slot shared with an embedded renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/lowering.h"
#include "support/compact_code.h"

namespace {

using namespace jsxc;
using shared::HelperName;
using shared::LoweringServices;

enum class Helper { A, B, C };
constexpr HelperName kHelpers[] = {{"a", "_$a"}, {"b", "_$b2"}, {"c", "_$c"}};
enum class Local { Element, Ref };
constexpr std::string_view kLocals[] = {"_el", "_ref"};

TEST(LoweringServices, ImportsUsedHelpersInTableOrderThenBuiltInsInOrderOfUse) {
  syntax::Arena arena;
  const std::vector<std::string> built_ins{"For", "Show"};
  LoweringServices services(arena, "", "mod", kHelpers, kLocals, built_ins);
  EXPECT_EQ(test::compact_code(services.imports()), "");

  services.use(Helper::C);
  services.use(Helper::B);
  services.use(Helper::C);
  {
    // The registered name outlives the string it was read from.
    std::string name = "Show";
    services.register_built_in(name);
    name.assign("XXXX");
    services.register_built_in(std::string("For"));
    services.register_built_in(std::string("Show"));
  }
  EXPECT_TRUE(services.used(Helper::B));
  EXPECT_FALSE(services.used(Helper::A));
  EXPECT_EQ(services.helper_local(Helper::B), "_$b2");
  EXPECT_EQ(test::compact_code(services.imports()),
            "import { b as _$b2 } from \"mod\"; import { c as _$c } from \"mod\"; import { Show as _$Show } from \"mod\"; "
            "import { For as _$For } from \"mod\";");
}

TEST(LoweringServices, EachKindOfLocalCountsOnItsOwn) {
  syntax::Arena arena;
  LoweringServices services(arena, "", "mod", kHelpers, kLocals, {});
  EXPECT_EQ(services.next_local(Local::Element), "_el$");
  EXPECT_EQ(services.next_local(Local::Ref), "_ref$");
  EXPECT_EQ(services.next_local(Local::Element), "_el$2");
  EXPECT_EQ(services.next_local(Local::Element), "_el$3");
  EXPECT_EQ(services.next_local(Local::Ref), "_ref$2");
}

// An embedded renderer that shares the slot fails the call with its own failure; the owner's
// failures go to the same slot, and the first one stays.
TEST(LoweringServices, SharedErrorSlot) {
  syntax::Arena arena;
  LoweringServices owner(arena, "", "mod", kHelpers, kLocals, {});
  LoweringServices embedded(arena, "", "dom-mod", kHelpers, kLocals, {});
  embedded.share_error_slot(owner);
  embedded.error_slot().set(shared::Failure::generic("inner"));
  owner.error_slot().set(shared::Failure::generic("outer"));
  ASSERT_TRUE(owner.error_slot().is_set());
  EXPECT_EQ(owner.error_slot().failure().message, "inner");
  EXPECT_EQ(embedded.error_slot().failure().message, "inner");
}

}  // namespace
