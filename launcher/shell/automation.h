// What only the executable that the end-to-end tests drive adds to the shell; it comes from a
// library of its own (launcher_shell_automation), which no other executable links.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "shell/shell.h"

namespace qm::shell {

// Lets WebKitWebDriver drive the window when it started the launcher, and keeps the page's
// record of policy violations and errors (shell/page_recorder.h) for the tests to read.
std::unique_ptr<Extension> automation_extension();

// Group "test": emit_burst {event, count, threads} and window_facts.
std::unique_ptr<Plugin> test_plugin();

// The operations of test_plugin(), to be granted to the main window.
std::span<const std::string_view> test_operations();

}  // namespace qm::shell
