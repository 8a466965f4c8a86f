#include "shell/updater/base64_text.h"

#include <sodium.h>

namespace qm::shell {

Result<std::string> decode_base64(std::string_view text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    const int failed = sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                                         text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
    // A text that stops decoding early would otherwise pass as its shorter prefix.
    if (failed != 0 || end != text.data() + text.size()) return make_error("not valid Base64");
    bytes.resize(length);
    return bytes;
}

}  // namespace qm::shell
