// The files of a release in the server's order. Their paths and checksums lie in one shared
// buffer and each file is a few numbers into it: a release of a million tiny records would
// otherwise hold two string objects per file, many times the size of its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace qm::sync {

// One listed file, seen through its list: the views stay valid while the list lives and no
// file is added to it.
struct ManifestFile {
    std::string_view path;  // '/'-separated inside the game folder, letter case kept
    std::uint64_t size = 0;
    std::string_view sha256;  // 64 hexadecimal digits in either case; the engine checks the form

    bool operator==(const ManifestFile&) const = default;
};

class ManifestFiles {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ManifestFile;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const ManifestFiles* files, std::size_t at) : files_(files), at_(at) {}
        ManifestFile operator*() const { return (*files_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const ManifestFiles* files_ = nullptr;
        std::size_t at_ = 0;
    };

    ManifestFiles() = default;
    ManifestFiles(std::initializer_list<ManifestFile> files) {
        for (const auto& file : files) push_back(file);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    ManifestFile operator[](std::size_t index) const {
        const Entry& entry = entries_[index];
        const std::size_t end = index + 1 < entries_.size() ? entries_[index + 1].start : texts_.size();
        const std::string_view texts(texts_);
        return {texts.substr(entry.start, entry.path_length), entry.size,
                texts.substr(entry.start + entry.path_length, end - entry.start - entry.path_length)};
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, entries_.size()}; }

    // Copies the file's texts in; views taken before may no longer be valid.
    void push_back(const ManifestFile& file);

    // Filling a file's texts in place, as a reader does: open a file, append its path and its
    // checksum to texts() in either order, then close it. `path_first` tells the order.
    std::string& texts() { return texts_; }
    std::size_t texts_size() const { return texts_.size(); }
    void open_file() { open_ = texts_.size(); }
    void close_file(std::uint64_t size, std::size_t path_length, bool path_first);

    bool operator==(const ManifestFiles& other) const;

private:
    // A file's texts end where the next file's begin. Offsets of 32 bits keep an entry at 16
    // bytes; the texts of a list never come near 4 GiB (push_back and close_file refuse it).
    struct Entry {
        std::uint64_t size;
        std::uint32_t start;  // of the path in texts_; the checksum follows it
        std::uint32_t path_length;
    };

    std::string texts_;
    // Grows a block at a time: a vector would hold its old and new storage at once while it
    // grows, and a list read from arrays cannot be counted beforehand.
    std::deque<Entry> entries_;
    std::size_t open_ = 0;
};

}  // namespace qm::sync
