// A drop onto a window of another process. The shell hands a drop to a program in memory of the
// program's own; memory a test allocates stays its own, and Wine passes only its handle across.
// So the test names the dropped file in a global atom and sends it in a message of its own, and
// a hook of this DLL, run in the receiving process as the message arrives, posts the drop from
// there: a DROPFILES block with the one wide path, as Explorer gives it.
#pragma once

#include <windows.h>

// The message that carries a drop: wParam is a global atom naming the file (at most 255 units).
constexpr const wchar_t* kDropMessageName = L"Vandrel test drop";

// CMake defines drop_hook_EXPORTS for the DLL's own sources.
#ifdef drop_hook_EXPORTS
#define VANDREL_DROP_HOOK_API __declspec(dllexport)
#else
#define VANDREL_DROP_HOOK_API __declspec(dllimport)
#endif

// Hooks the messages sent to the windows of thread threadId: each drop sent to one of them is
// posted to it as WM_DROPFILES. Gives the hook, or null.
extern "C" VANDREL_DROP_HOOK_API HHOOK installDropHook(DWORD threadId);
