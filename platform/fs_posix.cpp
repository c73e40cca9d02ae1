#include "platform/fs.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int fd(FsFile file) {
    return static_cast<int>(file.handle);
}

}  // namespace

bool fsCreateFolder(const char* path) {
    return ::mkdir(path, 0777) == 0;
}

bool fsIsFolder(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool fsOpenForReading(const char* path, FsFile* file) {
    int f;
    do {
        f = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (f < 0 && errno == EINTR);
    file->handle = f;
    return f >= 0;
}

bool fsOpenForWriting(const char* path, FsFile* file, bool* created) {
    // Exclusive creation first, so that a file that exists is known to have existed.
    int f = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    *created = f >= 0;
    if (f < 0 && errno == EEXIST) {
        do {
            f = ::open(path, O_WRONLY | O_CLOEXEC);
        } while (f < 0 && errno == EINTR);
    }
    file->handle = f;
    return f >= 0;
}

bool fsQueryOpenFile(FsFile file, FsFileInfo* info) {
    struct stat st;
    if (::fstat(fd(file), &st) != 0) {
        return false;
    }
    info->id.volume = static_cast<std::uint64_t>(st.st_dev);
    info->id.file = static_cast<std::uint64_t>(st.st_ino);
    info->kind = S_ISREG(st.st_mode)   ? FsKind::File
                 : S_ISDIR(st.st_mode) ? FsKind::Folder
                                       : FsKind::Device;
    return true;
}

// fstat told the device with the inode: nothing is left to ask.
bool fsQueryVolume(FsFile, FsFileInfo*) {
    return true;
}

bool fsEmptyOpenFile(FsFile file) {
    return ::ftruncate(fd(file), 0) == 0;
}

std::size_t fsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed) {
    for (;;) {
        const ssize_t n = ::read(fd(file), dst, cap);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            *failed = true;
            return 0;
        }
    }
}

bool fsWrite(FsFile file, const unsigned char* src, std::size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(fd(file), src, len);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        src += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fsRewind(FsFile file) {
    return ::lseek(fd(file), 0, SEEK_SET) == 0;
}

bool fsClose(FsFile file) {
    // The descriptor is gone after close whatever it reports, so EINTR is not retried.
    return ::close(fd(file)) == 0;
}

bool fsRemoveFile(const char* path) {
    return ::unlink(path) == 0;
}
