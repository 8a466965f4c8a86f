#include "core/relative_path.h"

#include "base/ascii_case.h"
#include "core/metadata_folder.h"

namespace qm {

namespace {

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, C2 80 to C2 9F in UTF-8). NUL
// would cut the path short at the system interface; the others have no place in a file name
// that the user may see or a program may be handed.
bool has_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> safe_relative_path(std::string_view text) {
    if (text.empty() || text.size() > kMaxPathBytes) return std::nullopt;
    // A drive, a stream name or the other separator of another system must not slip through.
    if (text.find_first_of("\\:") != std::string_view::npos) return std::nullopt;
    if (has_control_character(text)) return std::nullopt;

    std::filesystem::path out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view segment = text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == ".." || segment.size() > kMaxNameBytes)
            return std::nullopt;
        // Case-folding file systems would map any spelling of the name onto the metadata.
        if (start == 0 && equals_ignoring_ascii_case(segment, kMetadataFolderName)) return std::nullopt;
        out /= std::string(segment);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace qm
