// A DLL that stands for one a web page saved beside Vandrel.exe under a system DLL's name. When
// its code runs it leaves a marker beside itself, "<its own path>.loaded", which holds the path
// of the program that loaded it. It exports nothing: its code running at all is the fault.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    wchar_t marker[1024] = {};
    const DWORD length = GetModuleFileNameW(self, marker, 1000);
    if (length == 0 || length >= 1000) {
        return TRUE;
    }
    lstrcatW(marker, L".loaded");
    wchar_t program[1024] = {};
    const DWORD programLength = GetModuleFileNameW(nullptr, program, 1024);
    HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, program, programLength * sizeof(wchar_t), &written, nullptr);
        CloseHandle(file);
    }
    return TRUE;
}
