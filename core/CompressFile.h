#pragma once
// Inflating the compressed result files that the web service hands out.
#include <QString>

#include <stdexcept>

class ECompressFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// folder + name + ".dat" holds a 32-bit little-endian length and a zlib
// stream; it is inflated to exactly that many bytes into folder + name
// (written whole or not at all). The compressed file is deleted in every
// case; a missing, short or damaged file throws ECompressFileError after
// that. folder ends with "/"; name must be a plain file name.
void InflateDatFile(const QString &name, const QString &folder);
