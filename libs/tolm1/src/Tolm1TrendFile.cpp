/*
 * ProgramFolder and TrendFileStem supply the two halves that TrendFilePath joins; an empty half
 * makes the whole path empty.
 */
#include "Tolm1TrendFile.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace tolm1 {

std::string ProgramFolder()
{
    char buf[PATH_MAX + 1];
    // readlink writes no terminating zero, so len alone bounds the text.
    const ssize_t len = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (len <= 0)
        return {};
    std::string path(buf, size_t(len));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A slash at index 0 is kept: "/app" gives "/", while "/opt/app" gives "/opt".
    path.resize(slash == 0 ? 1 : slash);
    return path;
}

std::string TrendFileStem(const char (&field)[32])
{
    // A full field has no zero, so the search stops at its size.
    const void *zero = std::memchr(field, 0, sizeof field);
    const size_t len = zero ? size_t(static_cast<const char *>(zero) - field) : sizeof field;
    return std::string(field, len);
}

std::string TrendFilePath(const std::string &folder, const std::string &stem)
{
    // No name, no file: a nameless ".dat" would be read by nobody.
    if (folder.empty() || stem.empty() || stem.find('/') != std::string::npos)
        return {};
    return folder + "/" + stem + ".dat";
}

} // namespace tolm1
