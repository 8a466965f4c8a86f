#include "app/commands/machine_id.h"

#include <clocale>
#include <cwctype>
#include <memory>
#include <string_view>

#include "base/ascii_case.h"
#include "core/hash/sha256.h"
#include "core/text/unicode_space.h"
#include "platform/machine_guid.h"

namespace qm {

namespace {

// Ties the identifier to this product; it never changes, since the server knows only digests.
constexpr std::string_view kPrefix = "quillmarsh-machine:";
static_assert(kPrefix.size() == 19);

// Decodes valid UTF-8 (the machine id text always is) one code point at a time.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? first : length == 2 ? first & 0x1F : length == 3 ? first & 0x0F : first & 0x07;
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (byte(i + k) & 0x3F);
    i += length;
    return point;
}

void append_utf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};

// Unicode lower case through the C library's UTF-8 tables (ASCII only should they be missing).
std::string unicode_lower(std::string_view text) {
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> utf8(
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr)));
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t point = next_code_point(text, i);
        char32_t lower = point;
        if (utf8) lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(point), utf8.get()));
        else if (point < 0x80) lower = static_cast<unsigned char>(ascii_lower(static_cast<char>(point)));
        append_utf8(out, lower);
    }
    return out;
}

}  // namespace

Result<std::string> machine_id(std::span<const std::filesystem::path> id_files) {
    QM_TRY(std::string guid, platform::read_machine_guid(id_files));
    const std::string normalised = unicode_lower(trim_unicode_space(guid));
    if (normalised.empty()) return make_error("the machine id is empty");
    Sha256 sha;
    sha.update(kPrefix);
    sha.update(normalised);
    return sha.hex_digest();
}

}  // namespace qm
