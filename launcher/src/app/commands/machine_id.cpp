#include "app/commands/machine_id.h"

#include <clocale>
#include <cwctype>
#include <memory>
#include <string_view>

#include "base/ascii_case.h"
#include "base/utf8.h"
#include "base/sha256.h"
#include "base/unicode_space.h"
#include "platform/machine_guid.h"

namespace qm {

namespace {

// Ties the identifier to this product; it never changes, since the server knows only digests.
constexpr std::string_view kPrefix = "quillmarsh-machine:";
static_assert(kPrefix.size() == 19);

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};

// Unicode lower case through the C library's UTF-8 tables (ASCII only should they be missing).
std::string unicode_lower(std::string_view text) {
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> utf8(
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr)));
    std::string out;
    // The machine id text is valid UTF-8; anything else would be lowered as U+FFFD.
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = utf8_step(text, i);
        i += step.length;
        const char32_t point = step.code_point;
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
