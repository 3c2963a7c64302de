// The subcommands of jsxc-native. Each one is a function over the arguments that follow its name,
// returning the process exit code; main.cc lists them in one table (name, function, help text).
#pragma once

#include <string_view>

#include "cli.h"

namespace jsxc::tool {

int run_parse(ArgList& args);
int run_print(ArgList& args);
int run_batch(ArgList& args);
int run_bench(ArgList& args);
int run_transform(ArgList& args);
extern const std::string_view kTransformHelp;  // constant-initialized in transform_command.cc

}  // namespace jsxc::tool
