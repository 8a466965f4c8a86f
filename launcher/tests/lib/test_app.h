// A real shell application, built but never run: enough for commands that need its handle.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "shell/shell.h"

namespace qm::testing {

inline std::optional<shell::AppHandle> test_app_handle() {
    static constexpr unsigned char kPage[] = {0};
    static constexpr shell::Asset kAssets[] = {{"/index.html", kPage}};
    shell::Context context;
    context.identifier = "test.launcher";
    context.window.label = "main";
    context.window.url = "index.html";
    context.window.width = context.window.height = 100;
    context.assets.assets = kAssets;
    auto app = shell::Builder().build(std::move(context));
    EXPECT_TRUE(app.ok()) << app.error().message;
    if (!app.ok()) return std::nullopt;
    return app->handle();
}

}  // namespace qm::testing
