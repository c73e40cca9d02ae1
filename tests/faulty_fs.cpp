/*
 * Stands between the program's file calls and the real POSIX functions, making a chosen call fail.
 * Most wrappers first ask failsNow, which numbers the call from the shared faultPlan, then either
 * report failure or forward to the realFs function. The two folder functions forward directly and
 * take no number. Questions asked by path are also noted in faultPlan.asked.
 */
#include "tests/faulty_fs.h"

// Nothing here resets the plan: the count, the notes and removalFailed carry over until a test
// assigns it afresh.
FaultPlan faultPlan;

// The real POSIX seam, compiled under these names for this library (tests/CMakeLists.txt).
bool realFsOpenForReading(const char* path, FsFile* file);
bool realFsQueryStamp(FsFile file, FsFileInfo* info);
bool realFsQueryId(FsFile file, FsFileInfo* info);
FsProbe realFsQueryStampAt(const char* path, FsFileInfo* info);
bool realFsQueryIdAt(const char* path, FsFileInfo* info);
std::size_t realFsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed);
bool realFsRewind(FsFile file);
bool realFsWrite(FsFile file, const unsigned char* src, std::size_t len);
bool realFsClose(FsFile file);
bool realFsCreateTempBeside(const char* path, FsTemp* temp);
FsPlace realFsPlaceTempNew(FsTemp* temp);
FsPlace realFsReplaceWithTemp(FsTemp* temp);
bool realFsRemoveTemp(FsTemp* temp);
bool realFsCreateFolder(const char* path);
bool realFsIsFolder(const char* path);

namespace {

// Takes the next call number even when no fault is planned, so a run with failAt at -1 leaves the
// total in calls. With failAt 2, call 2 alone fails if onlyOnce is set; otherwise calls 2, 3, 4
// and so on do.
bool failsNow() {
    const long call = faultPlan.calls++;
    return faultPlan.failAt >= 0 &&
           (faultPlan.onlyOnce ? call == faultPlan.failAt : call >= faultPlan.failAt);
}

}  // namespace

bool fsCreateFolder(const char* path) {
    return realFsCreateFolder(path);
}

bool fsIsFolder(const char* path) {
    return realFsIsFolder(path);
}

bool fsOpenForReading(const char* path, FsFile* file) {
    if (failsNow()) {
        file->handle = -1;
        return false;
    }
    return realFsOpenForReading(path, file);
}

bool fsQueryStamp(FsFile file, FsFileInfo* info) {
    return !failsNow() && realFsQueryStamp(file, info);
}

bool fsQueryId(FsFile file, FsFileInfo* info) {
    return !failsNow() && realFsQueryId(file, info);
}

FsProbe fsQueryStampAt(const char* path, FsFileInfo* info) {
    // Noted before the outcome is known, so a question that fails is listed too.
    faultPlan.asked.push_back(AskedAt{path, false, FileId{0, 0}});
    return failsNow() ? FsProbe::Failed : realFsQueryStampAt(path, info);
}

bool fsQueryIdAt(const char* path, FsFileInfo* info) {
    const bool told = !failsNow() && realFsQueryIdAt(path, info);
    // Noted after the call because the entry holds the identity told; info->id is read only on
    // success.
    faultPlan.asked.push_back(AskedAt{path, true, told ? info->id : FileId{0, 0}});
    return told;
}

std::size_t fsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed) {
    if (failsNow()) {
        *failed = true;
        return 0;
    }
    return realFsRead(file, dst, cap, failed);
}

bool fsRewind(FsFile file) {
    return !failsNow() && realFsRewind(file);
}

bool fsWrite(FsFile file, const unsigned char* src, std::size_t len) {
    return !failsNow() && realFsWrite(file, src, len);
}

// A close that reports a failure has still let the descriptor go.
bool fsClose(FsFile file) {
    const bool fails = failsNow();
    // The real close comes first in the condition, so a planned failure cannot skip it and leak
    // the descriptor.
    return realFsClose(file) && !fails;
}

bool fsCreateTempBeside(const char* path, FsTemp* temp) {
    return !failsNow() && realFsCreateTempBeside(path, temp);
}

namespace {

// The move fails: the old table stays, and the seam removes the temporary file as it promises.
FsPlace failedMove(FsTemp* temp) {
    // Calls the real removal directly, so it takes no call number and the plan cannot make it fail
    // as well.
    if (!realFsRemoveTemp(temp)) {
        faultPlan.removalFailed = true;
    }
    return FsPlace::Failed;
}

}  // namespace

FsPlace fsPlaceTempNew(FsTemp* temp) {
    return failsNow() ? failedMove(temp) : realFsPlaceTempNew(temp);
}

FsPlace fsReplaceWithTemp(FsTemp* temp) {
    return failsNow() ? failedMove(temp) : realFsReplaceWithTemp(temp);
}

// The removal fails: the file is closed and stays.
bool fsRemoveTemp(FsTemp* temp) {
    if (failsNow()) {
        realFsClose(temp->file);
        faultPlan.removalFailed = true;
        return false;
    }
    return realFsRemoveTemp(temp);
}
