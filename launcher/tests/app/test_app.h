// A real shell application, built but never run: enough for commands that need its handle.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "shell/shell.h"

namespace qm::testing {

inline std::optional<shell::AppHandle> test_app_handle() {
    static constexpr unsigned char kPage[] = {0};
    static constexpr shell::Asset kAssets[] = {{"/index.html", kPage}};
    shell::Config config;
    config.identifier = "test.launcher";
    config.window.label = "main";
    config.window.url = "index.html";
    config.window.width = config.window.height = 100;
    config.assets.assets = kAssets;
    auto app = shell::Builder().build(std::move(config));
    EXPECT_TRUE(app.ok()) << app.error().message;
    if (!app.ok()) return std::nullopt;
    return app->handle();
}

}  // namespace qm::testing
