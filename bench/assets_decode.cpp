// Decodes every embedded asset many times and prints the throughput; with a folder it also
// writes each stored stream there, so that a reference decoder can run on the same bytes.
// Usage: bench_assets_decode ROUNDS [FOLDER]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/embedded_assets.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s ROUNDS [FOLDER]\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const qm::shell::AssetTable& table = qm::embedded_asset_table();

    std::size_t stored = 0, decoded = 0;
    for (std::size_t i = 0; i < table.assets.size(); ++i) {
        const qm::shell::Asset& asset = table.assets[i];
        const auto bytes = qm::shell::decode_asset(asset);  // also warms the caches
        if (!bytes) {
            std::fprintf(stderr, "%s\n", bytes.error().message.c_str());
            return 1;
        }
        stored += asset.brotli.size();
        decoded += bytes->size();
        if (argc > 2) {
            std::ofstream(std::filesystem::path(argv[2]) / (std::to_string(i) + ".br"), std::ios::binary)
                .write(reinterpret_cast<const char*>(asset.brotli.data()),
                       static_cast<std::streamsize>(asset.brotli.size()));
        }
    }

    std::size_t checked = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const qm::shell::Asset& asset : table.assets) checked += qm::shell::decode_asset(asset)->size();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (checked != decoded * static_cast<std::size_t>(rounds)) return 1;

    // One line of key=value pairs for the script that compares.
    std::printf("assets=%zu stored=%zu decoded=%zu rounds=%d seconds=%.6f\n", table.assets.size(), stored,
                decoded, rounds, seconds.count());
}
