// The memory that reading a manifest or verified.json just under the size limits costs, for
// texts made of tiny values: one line per text with its length, the most the reader held
// above it, and the ratio. The global allocation operators are replaced to count the bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "allocation_count.h"
#include "sync/manifest.h"
#include "sync/release_path.h"
#include "sync/server_answers.h"
#include "sync/verified_cache.h"

namespace {

using qm::sync::kManifestBodyLimit;

const std::string kSum(64, 'a');
const std::string kHead = R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[)";
constexpr double kMiB = 1024.0 * 1024.0;

// `piece` repeated until the text, with `head` and `tail`, is just under the body limit.
std::string fill(const std::string& head, const std::string& piece, const std::string& tail) {
    std::string text = head;
    text.reserve(kManifestBodyLimit);
    while (text.size() + piece.size() + tail.size() < kManifestBodyLimit - 1024) text += piece;
    return text + tail;
}

// The ratio of the text held at most.
double measure(const char* what, const std::string& text, const std::function<bool(const std::string&)>& read) {
    const std::size_t before = qm::testing::held_bytes.load();
    qm::testing::reset_peak();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = read(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = static_cast<double>(qm::testing::peak_since(before));
    std::printf("readers: %-62s %6.1f MiB of text, %7.1f MiB held at most (%5.2fx the text), %s in %.2f s\n", what,
                static_cast<double>(text.size()) / kMiB, peak / kMiB, peak / static_cast<double>(text.size()),
                ok ? "read" : "refused", seconds);
    return peak / static_cast<double>(text.size());
}

// A release of 20,000 files as a server lists them, read many times: the best time of one read.
void time_release_read() {
    std::string text = kHead;
    for (int i = 0; i < 20'000; ++i) {
        char sum[65];
        std::snprintf(sum, sizeof sum, "%064x", i);
        text += R"({"path":"data/folder )" + std::to_string(i % 50) + "/file " + std::to_string(i) +
                R"(.pak","size":)" + std::to_string(1000 + i) + R"(,"sha256":")" + sum + R"("},)";
    }
    text.back() = ']';
    text += '}';
    double best = 1e9;
    for (int run = 0; run < 50; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!qm::sync::parse_manifest(text).ok()) {
            std::printf("readers: the release of 20,000 files was refused\n");
            return;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("readers: a release of 20,000 files, %.1f MiB of text: read in %.2f ms at best\n",
                static_cast<double>(text.size()) / kMiB, best * 1e3);
}

}  // namespace

int main() {
    const auto manifest = [](const std::string& t) { return qm::sync::parse_manifest(t).ok(); };
    const auto cache = [](const std::string& t) { return qm::sync::parse_verified_cache(t).ok(); };
    measure("manifest, a skipped member of tiny values", fill(kHead + R"(],"notes":[)", "0,", "0.5]}"), manifest);
    const double arrays = measure("manifest, file records of empty values as arrays",
            fill(kHead, R"(["",0,""],)", R"(["",0,"\u0061"]]})"), manifest);
    const double objects = measure("manifest, file records of empty values as objects",
            fill(kHead, R"({"path":"","size":0,"sha256":""},)", R"({"path":"","size":0,"sha256":"\u0061"}]})"),
            manifest);
    measure("verified.json, a record with a skipped member of tiny values",
            fill(R"({"a":{"size":1,"modified":2,"sha256":"x","notes":[)", "0,", "0.5]}}"), cache);
    measure("release with one path of a whole body, refused by name", fill(kHead + R"({"path":")", "a/",
            R"(a","size":1,"sha256":")" + kSum + R"("}]})"), [&](const std::string& t) {
                auto read = qm::sync::parse_manifest(t);
                return read.ok() && qm::sync::is_safe_path(read->files[0].path);
            });
    const double worst = std::max(arrays, objects);
    std::printf("readers: kept file records, the worst shape: %.2fx the text (goal <= 4): %s\n", worst,
                worst <= 4 ? "met" : "NOT met");
    time_release_read();
    return 0;
}
