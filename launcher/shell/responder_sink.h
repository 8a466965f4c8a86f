// Where a Responder's answer goes: the web view's reply in the running shell, a recorder in tests.
#pragma once

#include <string>

#include "shell/shell.h"

namespace qm::shell {

// Receives exactly one of the two calls, from any thread.
struct Responder::Sink {
    virtual ~Sink() = default;
    virtual void resolved(std::string json_text) = 0;
    virtual void rejected(std::string text) = 0;
};

}  // namespace qm::shell
