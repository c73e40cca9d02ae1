/*
 * Turns a sent message into a posted WM_DROPFILES within the receiving process: installDropHook
 * hooks one thread, and postSentDrop then runs there and has makeDropOf allocate the block.
 * WH_CALLWNDPROC sees only sent messages, so a posted carrier would go unnoticed.
 */
#include "tests/ui/drop_hook.h"

#include <cstring>
#include <shlobj.h>

namespace {

// The wide DROPFILES block of the one path: the header, the path, its NUL and one more.
HGLOBAL makeDropOf(const wchar_t* path, std::size_t units) {
    // units leaves out the NUL: 10 units take the header plus 24 bytes, and GMEM_ZEROINIT supplies
    // both closing NULs.
    const std::size_t size = sizeof(DROPFILES) + (units + 2) * sizeof(wchar_t);
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = drop != nullptr ? static_cast<DROPFILES*>(GlobalLock(drop)) : nullptr;
    if (header == nullptr) {
        return nullptr;
    }
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, path, units * sizeof(wchar_t));
    GlobalUnlock(drop);
    return drop;
}

LRESULT CALLBACK postSentDrop(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT dropMessage = RegisterWindowMessageW(kDropMessageName);
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == dropMessage) {
        wchar_t path[256] = {};
        const UINT units = GlobalGetAtomNameW(static_cast<ATOM>(sent->wParam), path, 256);
        // An atom that cannot be read gives 0 units, and no drop is posted.
        HGLOBAL drop = units > 0 ? makeDropOf(path, units) : nullptr;
        if (drop != nullptr) {
            PostMessageW(sent->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HHOOK installDropHook(DWORD threadId) {
    HMODULE self = nullptr;
    // Hooking another process's thread needs the module holding the procedure, so it is looked up
    // by address; the unchanged count leaves nothing to free.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&postSentDrop), &self);
    return SetWindowsHookExW(WH_CALLWNDPROC, postSentDrop, self, threadId);
}
