#include "shell/shell.h"

namespace qm::shell {

namespace {

// Holds the "updater" group until the self-update facility exists, so that every call of it
// fails plainly instead of seeming to succeed.
class UpdaterPlugin final : public Plugin {
public:
    std::string_view group() const override { return "updater"; }
    bool handle(std::string_view, const nlohmann::json&, Responder& responder, const AppHandle&) override {
        responder.reject("The self-update facility is not available in this build");
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace qm::shell
