// What the drop suites share: track lists and the tables they give, dialog steps, and one run
// of the dialog that drops a set of paths.
#pragma once

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// A track list whose header tail names it, so that each output shows which input it came from.
inline std::string trackList(const std::string& tail) {
    return "[Album/" + tail + "]\r\n1 Song\r\n2 " + texts::kSo + texts::kHyo + "\r\n";
}

inline std::string tagTable(const std::string& tail, const std::string& sep) {
    const std::string rest = sep + tail + sep + "Album" + sep + sep + "-none-\r\n";
    return "Song" + rest + texts::kSo + texts::kHyo + rest;
}

inline void setFolder(HWND dialog, const std::string& text) {
    SetDlgItemTextW(dialog, IDC_OUTDIR, wideText(text).c_str());
}

// Focus back on the folder field, where it is after start; the Tab button keeps its check.
inline void focusField(HWND dialog) {
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_OUTDIR)),
                 TRUE);
}

inline bool released(HGLOBAL drop) {
    return GlobalSize(drop) == 0;
}

// Every file of folder (not below it) and its bytes.
inline std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : entriesOf(folder)) {
        const std::string path = joinPath(folder, name);
        if (!isFolderOnDisk(path)) {
            files.emplace_back(name, showBytes(readBytesW(widePath(path))));
        }
    }
    return files;
}

// Puts text on the clipboard and pastes it over the whole folder field, as Ctrl+V would.
inline bool pasteFolder(HWND dialog, const std::wstring& text) {
    if (!OpenClipboard(dialog)) {
        return false;
    }
    EmptyClipboard();
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text.c_str(), size);
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    HWND field = GetDlgItem(dialog, IDC_OUTDIR);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_PASTE, 0, 0);
    return set;
}

inline std::wstring fieldText(HWND dialog) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, IDC_OUTDIR, text, 1024);
    return text;
}

inline void expectFailureBox(const BoxSeen& box, const std::string& text) {
    EXPECT_EQ(showBytes(box.text), showBytes(text));
    EXPECT_EQ(showBytes(box.caption), showBytes(texts::kDefaultCaption));
    EXPECT_TRUE(box.ownedByDialog);
    EXPECT_TRUE(box.okButtonOnly);
}

// One run of the dialog: the folder text is set (the field first made to take any length when
// anyLength is set, so that a text past its limit arrives whole), drop posts a drop and gives
// its block, and once the batch is done the status line and the field are read, whether the
// block was released is noted, and Escape ends the program.
struct DropRun {
    Session session;
    std::string status = "?";
    std::string field = "?";
    bool released = false;
};

inline DropRun runDrop(const std::string& folder,
                       const std::function<HGLOBAL(HWND)>& drop,
                       bool anyLength) {
    DropRun r;
    HGLOBAL block = nullptr;
    r.session.steps = {
        [&](HWND dialog) {
            if (anyLength) {
                SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_LIMITTEXT, 0, 0);
            }
            setFolder(dialog, folder);
            block = drop(dialog);
        },
        [&](HWND dialog) {
            r.released = released(block);
            r.status = controlText(dialog, IDC_STATUS);
            r.field = controlText(dialog, IDC_OUTDIR);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&r.session);
    expectCleanEnd(r.session);
    return r;
}

// The same for a narrow drop of the UTF-8 paths, as dropFiles makes it.
inline DropRun dropOnce(const std::string& folder,
                        const std::vector<std::string>& paths,
                        bool anyLength = false) {
    return runDrop(
        folder, [&](HWND dialog) { return dropFiles(dialog, paths); }, anyLength);
}

// The same for a block the test made itself.
inline DropRun dropBlockOnce(const std::string& folder, HGLOBAL block) {
    return runDrop(
        folder,
        [&](HWND dialog) {
            PostMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
            return block;
        },
        false);
}

struct Files {
    ScratchFolder folder;
    const std::string& scratch = folder.path;
    std::string path(const std::string& name) const {
        return folder.at(name);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        EXPECT_TRUE(writeBytes(p, bytes)) << showBytes(p);
        return p;
    }
};
