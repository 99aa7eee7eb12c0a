// Writes the scrambled form of a language file.
#include "FileEncrypt.h"

#include <cstdio>

// The exit status is 2 for a wrong argument count, 1 when EncryptFile fails and 0 on success.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lngscramble <source.xml> <target.lng>\n");
        return 2;
    }
    if (!EncryptFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "lngscramble: cannot write %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
