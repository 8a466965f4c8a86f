// Operations that only the end-to-end tests call (automation builds only).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "shell/shell.h"

namespace qm::shell {

// Group "test": emit_burst {event, count, threads} and window_facts.
std::unique_ptr<Plugin> test_plugin();

// Granted to the main window in automation builds.
std::span<const std::string_view> test_operations();

}  // namespace qm::shell
