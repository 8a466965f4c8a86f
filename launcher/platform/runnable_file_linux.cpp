/*
 * Gives a regular file the execute bits matching its read bits: 0640 becomes 0750.
 */
#include "platform/runnable_file.h"

#include <sys/stat.h>

namespace qm {

void make_runnable(const std::filesystem::path& file) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    ::chmod(file.c_str(), st.st_mode | ((st.st_mode & 0444) >> 2));
}

}  // namespace qm
