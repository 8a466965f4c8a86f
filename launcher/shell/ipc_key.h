// The per-run secret that the page's IPC script presents with every call.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

class IpcKey {
public:
    // 16 bytes of the operating system's random source, written as 32 hex digits.
    static Result<IpcKey> generate();
    static IpcKey from_text(std::string text) { return IpcKey(std::move(text)); }

    const std::string& text() const { return text_; }
    // Takes the same time wherever the first difference is, so a page cannot find the key
    // byte by byte.
    bool matches(std::string_view presented) const;

private:
    explicit IpcKey(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace qm::shell
