// The two ways for a killed process to leave no temporary table behind, timed per table with the
// plain Win32 calls (Windows build; run it under Wine): each round writes 1,000 small tables over
// old ones in one folder, three ways.
//   move:       create, write, close, MoveFileExW (what 1.2 did)
//   mark:       create with DELETE access, mark for deletion, write, clear the mark, rename through
//               the handle, close (nothing can be left: the system deletes a marked file)
//   scan:       create without sharing, write, rename through the handle, close; plus, once per
//               batch, a scan of the folder that removes every vandrel-*.tmp no process holds
// Not a test: it prints the medians per table. Run: bench_temp [tables] [rounds].
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Way { Move, Mark, Scan };

bool mark(HANDLE h, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(deleted ? TRUE : FALSE)};
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
           0;
}

bool renameByHandle(HANDLE h, const std::wstring& target) {
    union {
        FILE_RENAME_INFO info;
        unsigned char bytes[sizeof(FILE_RENAME_INFO) + 1024 * sizeof(wchar_t)];
    } record;
    record.info.ReplaceIfExists = TRUE;
    record.info.RootDirectory = nullptr;
    record.info.FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(record.bytes + offsetof(FILE_RENAME_INFO, FileName), target.c_str(),
                (target.size() + 1) * sizeof(wchar_t));
    const DWORD size = static_cast<DWORD>(offsetof(FILE_RENAME_INFO, FileName) +
                                          (target.size() + 1) * sizeof(wchar_t));
    return SetFileInformationByHandle(h, FileRenameInfo, &record.info, size) != 0;
}

// Removes the leftovers in folder: an exclusive open with DELETE access succeeds only on a file
// no process holds. The count removed.
int removeLeftovers(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\vandrel-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int removed = 0;
    do {
        HANDLE h = CreateFileW((folder + L"\\" + found.cFileName).c_str(), DELETE, 0, nullptr,
                               OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            ++removed;
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    return removed;
}

bool writeTable(Way way, const std::wstring& temp, const std::wstring& table) {
    static const std::string bytes(1000, 'x');
    const DWORD access = GENERIC_WRITE | (way == Way::Move ? 0 : DELETE);
    HANDLE h =
        CreateFileW(temp.c_str(), access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD put = 0;
    bool ok = (way != Way::Mark || mark(h, true)) &&
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) != 0;
    if (way == Way::Move) {
        ok = CloseHandle(h) != 0 && ok &&
             MoveFileExW(temp.c_str(), table.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        return ok;
    }
    ok = ok && (way != Way::Mark || mark(h, false)) && renameByHandle(h, table);
    CloseHandle(h);
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int tables = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    wchar_t full[MAX_PATH];
    GetFullPathNameW(base, MAX_PATH, full, nullptr);
    const std::wstring folder = std::wstring(L"\\\\?\\") + full + L"vandrel-bench-temp-" +
                                std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const char* names[] = {"move", "mark", "scan"};
    std::vector<double> times[3];
    std::vector<double> scans;
    unsigned serial = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 3; ++turn) {
            const int w = (round + turn) % 3;
            const auto from = std::chrono::steady_clock::now();
            if (w == static_cast<int>(Way::Scan)) {
                removeLeftovers(folder);
                scans.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
            }
            for (int i = 0; i < tables; ++i) {
                const std::wstring table = folder + L"\\t" + std::to_wstring(i) + L"_csv.csv";
                const std::wstring temp =
                    folder + L"\\vandrel-1-" + std::to_wstring(++serial) + L".tmp";
                if (!writeTable(static_cast<Way>(w), temp, table)) {
                    std::fprintf(stderr, "%s failed: %lu\n", names[w], GetLastError());
                    return 1;
                }
            }
            times[w].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
        }
    }
    std::printf("%d tables over old ones, %d rounds (medians, per table)\n", tables, rounds);
    for (int w = 0; w < 3; ++w) {
        std::printf("%-5s %7.1f us\n", names[w], median(times[w]) * 1e6 / tables);
    }
    std::printf("scan of the folder (%d tables, no leftovers), once per batch: %.1f us\n", tables,
                median(scans) * 1e6);
    // Ten leftovers, as ten killed processes leave them: what the scan costs then.
    for (int i = 0; i < 10; ++i) {
        const std::wstring left = folder + L"\\vandrel-2-" + std::to_wstring(i) + L".tmp";
        CloseHandle(CreateFileW(left.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    const auto from = std::chrono::steady_clock::now();
    const int removed = removeLeftovers(folder);
    std::printf(
        "scan removing %d leftovers: %.1f us\n", removed,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() * 1e6);
    for (int i = 0; i < tables; ++i) {
        DeleteFileW((folder + L"\\t" + std::to_wstring(i) + L"_csv.csv").c_str());
    }
    RemoveDirectoryW(folder.c_str());
    return 0;
}
