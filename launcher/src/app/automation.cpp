// The process entry of the executable that the end-to-end tests drive: the launcher with what
// only they need, which the ordinary launcher (main.cpp) never links.
#include <pthread.h>

#include <string>

#include "app/run.h"
#include "shell/automation.h"

int main() {
    pthread_setname_np(pthread_self(), "main");
    qm::run({
        // Each end-to-end test group points its launcher at a stand-in studio of its own.
        .addresses = qm::AddressOverrides::FromEnvironment,
        .extend_shell =
            [](qm::shell::Builder& builder, qm::shell::Config& config) {
                builder.plugin(qm::shell::test_plugin()).extension(qm::shell::automation_extension());
                for (auto operation : qm::shell::test_operations())
                    config.grants[config.window.label].insert(std::string(operation));
            },
    });
}
