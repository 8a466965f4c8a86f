// Runs a fuzz target without libFuzzer: every file of the corpus folders given, each of its
// prefixes, each byte replaced by a few bytes that matter to JSON or removed, and a fixed
// series of random edits. The target aborts on a broken promise, which fails the test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(std::string_view input) {
    // A copy of exactly the input's length, so that a read past its end shows under the sanitizers.
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

constexpr std::string_view kTelling = "\"\\{}[],:09-.e \x01\xc3\xff";

std::size_t run_variants(const std::string& text, std::mt19937& random) {
    std::size_t runs = 0;
    for (std::size_t length = 0; length <= text.size(); ++length, ++runs) run(std::string_view(text).substr(0, length));
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string edited = text;
        edited.erase(at, 1);
        run(edited);
        ++runs;
        for (const char c : kTelling) {
            edited = text;
            edited[at] = c;
            run(edited);
            ++runs;
        }
    }
    // A few edits at once, which no single edit above reaches.
    for (int i = 0; i < 2000 && !text.empty(); ++i, ++runs) {
        std::string edited = text;
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            const std::size_t at = random() % edited.size();
            switch (random() % 3) {
                case 0: edited[at] = kTelling[random() % kTelling.size()]; break;
                case 1: edited.insert(at, 1, kTelling[random() % kTelling.size()]); break;
                default: edited.insert(at, edited.substr(random() % edited.size(), random() % 16)); break;
            }
        }
        run(edited);
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 random(20261217);
    std::size_t files = 0, runs = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            runs += run_variants(text, random);
            ++files;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "no corpus files\n");
        return 1;
    }
    std::printf("%zu corpus files, %zu inputs\n", files, runs);
    return 0;
}
