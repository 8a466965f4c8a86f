/*
 * Finds embedded interface files, unpacks them and names their content type. find returns a
 * pointer into the table, decode_asset turns that entry's brotli stream into the file's bytes, and
 * content_type_for needs the path alone. The table holds views, so the data behind them must
 * outlive the pointers handed out.
 */
#include "shell/asset_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <brotli/decode.h>

#include "base/ascii_case.h"

namespace qm::shell {
namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

}  // namespace

const Asset* AssetTable::find(std::string_view path) const {
    // A binary search, which would miss entries if the table were not sorted. lower_bound gives
    // the first path not below the wanted one: a search for a missing "/b.js" can stop at "/c.js",
    // which the comparison then rejects.
    const auto it = std::ranges::lower_bound(assets, path, {}, &Asset::path);
    if (it == assets.end() || it->path != path) return nullptr;
    return &*it;
}

// Null means that the page has no entry, unlike an entry whose hash list is empty.
const PageHashes* AssetTable::hashes_for(std::string_view page) const {
    const auto it = std::ranges::find(page_hashes, page, &PageHashes::page);
    return it == page_hashes.end() ? nullptr : &*it;
}

Result<std::string> decode_asset(const Asset& asset) {
    const Decoder decoder{BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    if (!decoder) return make_error("Cannot decode " + std::string(asset.path) + ": out of memory");

    std::size_t available_in = asset.brotli.size();
    const std::uint8_t* next_in = asset.brotli.data();
    std::string out;
    for (;;) {
        // No output buffer of our own: the decoder's ring buffer is taken from directly.
        std::size_t available_out = 0;
        // The whole stream is offered at once and the decoder moves next_in and available_in
        // forward, so a request for more input can only mean that the stream is cut short.
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
        // Emptied before the result is looked at, since the last bytes can arrive together with
        // SUCCESS.
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            std::size_t size = 0;
            // A size of 0 asks for as much as is ready. The chunk belongs to the decoder and lasts
            // only until its next call, so it is copied at once.
            const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
            out.append(reinterpret_cast<const char*>(chunk), size);
        }
        switch (result) {
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            continue;
        case BROTLI_DECODER_RESULT_SUCCESS:
            if (available_in != 0)
                return make_error("Cannot decode " + std::string(asset.path) + ": data after the end of the stream");
            return out;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return make_error("Cannot decode " + std::string(asset.path) + ": the stream is truncated");
        case BROTLI_DECODER_RESULT_ERROR:
            // Leaves the switch, not the loop; the return below it reports the decoder's error.
            break;
        }
        return make_error("Cannot decode " + std::string(asset.path) + ": corrupt brotli stream (" +
                          BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())) + ")");
    }
}

std::string_view content_type_for(std::string_view path) {
    struct Type {
        std::string_view extension;
        std::string_view content_type;
    };
    // A module script must come with a JavaScript type or the web view refuses to run it.
    static constexpr std::array types{
        Type{".html", "text/html"},        Type{".htm", "text/html"},
        Type{".css", "text/css"},          Type{".js", "text/javascript"},
        Type{".mjs", "text/javascript"},   Type{".json", "application/json"},
        Type{".map", "application/json"},  Type{".svg", "image/svg+xml"},
        Type{".png", "image/png"},         Type{".jpg", "image/jpeg"},
        Type{".jpeg", "image/jpeg"},       Type{".webp", "image/webp"},
        Type{".gif", "image/gif"},         Type{".ico", "image/x-icon"},
        Type{".woff2", "font/woff2"},      Type{".woff", "font/woff"},
        Type{".ttf", "font/ttf"},          Type{".txt", "text/plain"},
        Type{".wasm", "application/wasm"},
    };
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. Dropping the folders
    // first keeps the dot in "/v1.2/readme" from starting an extension.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) {
        // Only the last dot counts: "app.min.js" gives ".js".
        const std::string_view extension = name.substr(dot);
        for (const Type& type : types)
            if (equals_ignoring_ascii_case(extension, type.extension)) return type.content_type;
    }
    return "application/octet-stream";
}

}  // namespace qm::shell
