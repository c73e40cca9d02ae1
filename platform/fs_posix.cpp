#include "platform/fs.h"

#include <sys/stat.h>
#include <sys/types.h>

bool fsCreateFolder(const char* path) {
    return ::mkdir(path, 0777) == 0;
}

bool fsIsFolder(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool fsIsOpenFolder(std::FILE* f) {
    struct stat st;
    return ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fsSameFile(std::FILE* f, const char* path) {
    struct stat open;
    struct stat named;
    if (::fstat(::fileno(f), &open) != 0 || ::stat(path, &named) != 0) {
        return false;
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
