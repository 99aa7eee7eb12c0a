// Where the trend file of a run goes: the folder of the process's main
// program, the caller's stem and ".dat".
#pragma once

#include <string>

namespace tolm1 {

// Folder of the running program (the host, not this library), without a
// trailing separator; empty when it cannot be found.
std::string ProgramFolder();

// The stem in a 32-byte name field: the bytes up to the first zero, or all
// 32 when there is none.
std::string TrendFileStem(const char (&field)[32]);

// Full path of the trend file, or empty when the stem is empty or would
// leave the program folder (it holds a path separator) or the folder is
// unknown.
std::string TrendFilePath(const std::string &folder, const std::string &stem);

} // namespace tolm1
