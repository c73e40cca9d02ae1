#include "platform/fs.h"
#include "platform/temp_name.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int fd(FsFile file) {
    return static_cast<int>(file.handle);
}

void describe(const struct stat& st, FsFileInfo* info) {
    info->kind = S_ISREG(st.st_mode)   ? FsKind::File
                 : S_ISDIR(st.st_mode) ? FsKind::Folder
                                       : FsKind::Device;
    info->stamp.size = static_cast<std::uint64_t>(st.st_size);
    info->readOnly = (st.st_mode & S_IWUSR) == 0;
    info->stamp.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 10000000 +
                          static_cast<std::int64_t>(st.st_mtim.tv_nsec) / 100;
}

void identify(const struct stat& st, FsFileInfo* info) {
    describe(st, info);
    info->id.volume = static_cast<std::uint64_t>(st.st_dev);
    info->id.file = static_cast<std::uint64_t>(st.st_ino);
}

TempTry createExclusive(FsTemp* temp) {
    int f;
    do {
        f = ::open(temp->path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (f < 0 && errno == EINTR);
    temp->file.handle = f;
    return f >= 0 ? TempTry::Made : errno == EEXIST ? TempTry::Taken : TempTry::Failed;
}

// Closes the temporary file once: a table that may not have reached the disk whole is never put
// in place. The file stays at its name, closed, when a first move did not place it.
bool closeTemp(FsTemp* temp) {
    if (temp->file.handle < 0) {
        return true;
    }
    const bool closed = ::close(fd(temp->file)) == 0;
    temp->file.handle = -1;
    return closed;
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
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer, and a device for its line.
    // A file is read in the ordinary blocking way once it is known to be one.
    int f;
    do {
        f = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (f < 0 && errno == EINTR);
    file->handle = f;
    if (f < 0) {
        return false;
    }
    struct stat st;
    if (::fstat(f, &st) == 0 && S_ISREG(st.st_mode)) {
        const int flags = ::fcntl(f, F_GETFL);
        if (flags == -1 || ::fcntl(f, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            ::close(f);
            file->handle = -1;
            return false;
        }
    }
    return true;
}

// fstat tells the identity with the rest: every question is the same cheap one.
bool fsQueryStamp(FsFile file, FsFileInfo* info) {
    struct stat st;
    if (::fstat(fd(file), &st) != 0) {
        return false;
    }
    describe(st, info);
    return true;
}

bool fsQueryId(FsFile file, FsFileInfo* info) {
    struct stat st;
    if (::fstat(fd(file), &st) != 0) {
        return false;
    }
    identify(st, info);
    return true;
}

FsProbe fsQueryStampAt(const char* path, FsFileInfo* info) {
    struct stat st;
    if (::stat(path, &st) == 0) {
        describe(st, info);
        return FsProbe::Found;
    }
    if (errno == ENOENT) {
        return FsProbe::Missing;
    }
    return errno == ENAMETOOLONG ? FsProbe::NameTooLong : FsProbe::Failed;
}

bool fsQueryIdAt(const char* path, FsFileInfo* info) {
    struct stat st;
    if (::stat(path, &st) != 0) {
        return false;
    }
    identify(st, info);
    return true;
}

std::size_t fsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed) {
    for (;;) {
        // May give fewer than cap bytes before the end, so a short count is not the end of the
        // file.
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
        // A write may take only part: 60 of 100 bytes leave 40 for the next round.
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

bool fsCreateTempBeside(const char* path, FsTemp* temp) {
    // In UTF-8 a "/" byte is always a "/": the folder is everything up to the last one.
    const std::size_t length = strlen(path);
    if (length >= kFsPathSize) {
        return false;
    }
    const char* slash = strrchr(path, '/');
    const std::size_t folder = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
    memcpy(temp->table, path, length + 1);
    memcpy(temp->path, path, folder);
    return createUnderFreshName(temp, temp->path + folder, static_cast<unsigned long>(::getpid()),
                                createExclusive);
}

FsPlace fsPlaceTempNew(FsTemp* temp) {
    if (!closeTemp(temp)) {
        ::unlink(temp->path);
        return FsPlace::Failed;
    }
    // link never replaces (a link to nothing is something to it); the second name then goes.
    if (::link(temp->path, temp->table) == 0) {
        ::unlink(temp->path);
        return FsPlace::Placed;
    }
    if (errno == ENAMETOOLONG) {
        ::unlink(temp->path);
        return FsPlace::NameTooLong;
    }
    // EEXIST, or a file system without second names (EPERM): what is there is asked, and the
    // temporary file renamed over it where it may be.
    return FsPlace::Taken;
}

FsPlace fsReplaceWithTemp(FsTemp* temp) {
    if (!closeTemp(temp)) {
        ::unlink(temp->path);
        return FsPlace::Failed;
    }
    if (::rename(temp->path, temp->table) == 0) {
        return FsPlace::Placed;
    }
    // EPERM: an immutable or append-only table, or one in a sticky folder that is not the user's.
    const bool notAllowed = errno == EPERM || errno == EACCES;
    ::unlink(temp->path);
    return notAllowed ? FsPlace::NotAllowed : FsPlace::Failed;
}

bool fsRemoveTemp(FsTemp* temp) {
    closeTemp(temp);
    return ::unlink(temp->path) == 0;
}
