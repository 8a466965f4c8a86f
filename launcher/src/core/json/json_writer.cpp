#include "core/json/json_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/json/plain_bytes.h"
#include "platform/path_text.h"

namespace qm::json {

namespace {

Error os_error(int err) { return make_error(std::strerror(err)); }

Result<void> write_all(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The next bytes of the file are exactly these.
bool reads_next(int fd, std::string_view text) {
    char buffer[1 << 16];
    while (!text.empty()) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || std::memcmp(buffer, text.data(), static_cast<std::size_t>(got)) != 0) return false;
        text.remove_prefix(static_cast<std::size_t>(got));
    }
    return true;
}

bool at_end(int fd) {
    char more;
    return ::read(fd, &more, 1) == 0;
}

// A regular file of exactly these bytes.
bool holds_exactly(int fd, std::string_view text) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != text.size())
        return false;
    return reads_next(fd, text) && at_end(fd);
}

std::string library_dump(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Printable ASCII other than the quote and the backslash is written as it is; any other
// string goes to the library, whose escaping and replacement of invalid UTF-8 rule.
void put_string(std::string& out, std::string_view text) {
    const char* end = text.data() + text.size();
    if (skip_plain_bytes(text.data(), end) != end) {
        out += library_dump(nlohmann::ordered_json(std::string(text)));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

template <typename Number>
void put_number(std::string& out, Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// The library's pretty form, written straight into one string: its own writer goes through
// a character at a time, which is most of the cost of saving a large game's metadata. False
// for what is left to the library whole (binary values never appear in the launcher's files).
bool put_pretty(std::string& out, const nlohmann::ordered_json& value, std::size_t indent) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            const auto& members = value.get_ref<const nlohmann::ordered_json::object_t&>();
            if (members.empty()) {
                out += "{}";
                return true;
            }
            out += "{\n";
            bool first = true;
            for (const auto& [key, member] : members) {
                if (!first) out += ",\n";
                first = false;
                out.append(indent + 2, ' ');
                put_string(out, key);
                out += ": ";
                if (!put_pretty(out, member, indent + 2)) return false;
            }
            out += '\n';
            out.append(indent, ' ');
            out += '}';
            return true;
        }
        case Type::array: {
            const auto& items = value.get_ref<const nlohmann::ordered_json::array_t&>();
            if (items.empty()) {
                out += "[]";
                return true;
            }
            out += "[\n";
            bool first = true;
            for (const auto& item : items) {
                if (!first) out += ",\n";
                first = false;
                out.append(indent + 2, ' ');
                if (!put_pretty(out, item, indent + 2)) return false;
            }
            out += '\n';
            out.append(indent, ' ');
            out += ']';
            return true;
        }
        case Type::string: put_string(out, value.get_ref<const std::string&>()); return true;
        case Type::number_unsigned: put_number(out, value.get<std::uint64_t>()); return true;
        case Type::number_integer: put_number(out, value.get<std::int64_t>()); return true;
        case Type::boolean: out += value.get<bool>() ? "true" : "false"; return true;
        case Type::null: out += "null"; return true;
        case Type::number_float: out += library_dump(value); return true;
        default: return false;
    }
}

std::size_t digit_count(std::uint64_t number) {
    std::size_t count = 1;
    for (; number >= 10; number /= 10) ++count;
    return count;
}

// The length put_pretty will make, or near it where escapes or fractions differ, so that the
// text of a large game's metadata is made in one allocation rather than copied while it grows.
std::size_t pretty_length(const nlohmann::ordered_json& value, std::size_t indent) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            const auto& members = value.get_ref<const nlohmann::ordered_json::object_t&>();
            if (members.empty()) return 2;
            std::size_t length = 3 + indent + 1 + (members.size() - 1) * 2;
            for (const auto& [key, member] : members)
                length += indent + 2 + key.size() + 4 + pretty_length(member, indent + 2);
            return length;
        }
        case Type::array: {
            const auto& items = value.get_ref<const nlohmann::ordered_json::array_t&>();
            if (items.empty()) return 2;
            std::size_t length = 3 + indent + 1 + (items.size() - 1) * 2;
            for (const auto& item : items) length += indent + 2 + pretty_length(item, indent + 2);
            return length;
        }
        case Type::string: return value.get_ref<const std::string&>().size() + 2;
        case Type::number_unsigned: return digit_count(value.get<std::uint64_t>());
        case Type::number_integer: return 20;
        default: return 5;
    }
}

Result<void> write_text_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               std::string_view text) {
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();

    // A file that already holds these bytes is only flushed, with its folder, as a write
    // would leave it; a large game rewrites its unchanged metadata on every check otherwise.
    if (Fd same{::openat(lock.fd(), target_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
        same.fd >= 0 && holds_exactly(same.fd, text)) {
        // What an interrupted write left goes, as a write would take it.
        if (tmp_name != target_name) ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
        if (::fsync(same.fd) != 0 || ::fsync(lock.fd()) != 0) return os_error(errno);
        return {};
    }

    int fd = ::openat(lock.fd(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return os_error(errno);
    auto written = write_all(fd, text);
    // A power cut after the rename must not leave an empty file under the target's name.
    if (written.ok() && ::fsync(fd) != 0) written = os_error(errno);
    if (::close(fd) != 0 && written.ok()) written = os_error(errno);
    if (!written.ok()) return written;

    if (::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0) return os_error(errno);
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

// One pass: each part is written to the temporary file and compared with the file in place,
// so that a file that already holds the text is kept, as write_text_locked keeps it.
Result<void> write_parts_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                                const TextParts& next) {
    const std::string tmp_name = tmp_path(target).filename().native();
    const std::string target_name = target.filename().native();
    Fd same{::openat(lock.fd(), target_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat st;
    bool unchanged = same.fd >= 0 && ::fstat(same.fd, &st) == 0 && S_ISREG(st.st_mode) && tmp_name != target_name;

    Fd out{::openat(lock.fd(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)};
    if (out.fd < 0) return os_error(errno);
    std::string part;
    Result<void> written;
    for (bool more = true; more && written.ok();) {
        part.clear();
        more = next(part);
        written = write_all(out.fd, part);
        unchanged = unchanged && reads_next(same.fd, part);
    }
    if (written.ok() && unchanged && at_end(same.fd)) {
        ::close(std::exchange(out.fd, -1));
        ::unlinkat(lock.fd(), tmp_name.c_str(), 0);
        if (::fsync(same.fd) != 0 || ::fsync(lock.fd()) != 0) return os_error(errno);
        return {};
    }
    // A power cut after the rename must not leave an empty file under the target's name.
    if (written.ok() && ::fsync(out.fd) != 0) written = os_error(errno);
    if (::close(std::exchange(out.fd, -1)) != 0 && written.ok()) written = os_error(errno);
    if (!written.ok()) return written;
    if (::renameat(lock.fd(), tmp_name.c_str(), lock.fd(), target_name.c_str()) != 0) return os_error(errno);
    if (::fsync(lock.fd()) != 0) return os_error(errno);
    return {};
}

}  // namespace

void append_quoted(std::string& out, std::string_view text) { put_string(out, text); }

std::string pretty(const nlohmann::ordered_json& value) {
    std::string out;
    out.reserve(pretty_length(value, 0));
    if (!put_pretty(out, value, 0)) return library_dump(value);
    return out;
}

std::filesystem::path tmp_path(const std::filesystem::path& target) {
    std::filesystem::path out = target;
    const std::string name = target.filename().native();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) out.replace_filename(name + ".tmp");
    else out.replace_filename(name.substr(0, dot) + ".tmp");
    return out;
}

Result<void> create_folders(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return make_error(ec.message());
    return {};
}

Result<FolderWriteLock> FolderWriteLock::acquire(const std::filesystem::path& folder) {
    QM_TRY_VOID(refuse_nul(folder));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return os_error(errno);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return os_error(err);
    }
    return FolderWriteLock(fd);
}

FolderWriteLock::FolderWriteLock(FolderWriteLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderWriteLock::~FolderWriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value) {
    QM_TRY_VOID(refuse_nul(target));
    return write_text_locked(lock, target, pretty(value));
}

Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value) {
    return write_text_atomic(target, pretty(value));
}

Result<void> write_text_atomic(const std::filesystem::path& target, std::string_view text) {
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    QM_TRY_VOID(refuse_nul(target));
    return write_text_locked(lock, target, text);
}

Result<void> write_parts_atomic(const std::filesystem::path& target, const TextParts& next) {
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    QM_TRY_VOID(create_folders(folder));
    QM_TRY(auto lock, FolderWriteLock::acquire(folder));
    QM_TRY_VOID(refuse_nul(target));
    return write_parts_locked(lock, target, next);
}

}  // namespace qm::json
