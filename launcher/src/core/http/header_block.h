// The header lines of one answer, as curl hands them over line by line. curl also hands
// over the blocks of interim answers and of the redirects it follows; a new status line
// starts a new block.
#pragma once

#include <string_view>

#include "core/http/request.h"

namespace qm::http {

class HeaderBlock {
public:
    enum class Line { Header, End };

    // Takes one line as curl gives it, line ending included. End: the empty line that closes
    // the block.
    Line add(std::string_view line);

    // Whether the block holds a Location with a value: curl follows a 3xx only then.
    bool has_location() const { return has_location_; }
    Headers take();

private:
    Headers headers_;
    bool has_location_ = false;
};

}  // namespace qm::http
