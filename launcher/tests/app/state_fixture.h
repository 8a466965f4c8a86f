// A launcher state loaded from a fresh data folder, with a profile folder beside it.
#pragma once

#include <memory>

#include "app/setup_app.h"
#include "support/temp_folder.h"

namespace qm::testing {

class StateTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        auto loaded = load_app_state(dir / "data", [&]() -> Result<std::filesystem::path> { return dir / "home"; });
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        state = loaded.value();
    }
    std::shared_ptr<AppState> state;
};

}  // namespace qm::testing
