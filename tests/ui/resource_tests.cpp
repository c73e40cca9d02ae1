// The resources as the system reads them, from this test executable and from Vandrel.exe (both
// link the same resource object): the dialog template, the string table, the icon and the
// version block, all in language 0x0411.

#include "res/resource.h"
#include "res/string_table.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/texts.h"
#include "ui/ui.h"
#include "vandrel_version.h"

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);

struct Module {
    const char* name;
    HMODULE handle;
};

// This executable and Vandrel.exe, loaded as data.
std::vector<Module> modules() {
    static HMODULE vandrel =
        LoadLibraryExA(vandrelExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return {{"ui_tests.exe", GetModuleHandleA(nullptr)}, {"Vandrel.exe", vandrel}};
}

std::vector<BYTE> resourceBytes(HMODULE module, LPCSTR type, WORD id) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kJapanese);
    if (found == nullptr) {
        return {};
    }
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

// Sequential reader over a resource's little-endian fields.
struct Reader {
    const std::vector<BYTE>& bytes;
    std::size_t at = 0;
    bool overran = false;

    WORD word() {
        if (at + 2 > bytes.size()) {
            overran = true;
            return 0;
        }
        const auto w = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return w;
    }
    DWORD dword() {
        const DWORD low = word();
        return low | (static_cast<DWORD>(word()) << 16);
    }
    BYTE byte() {
        if (at >= bytes.size()) {
            overran = true;
            return 0;
        }
        return bytes[at++];
    }
    std::wstring text() {
        std::wstring s;
        for (WORD c = word(); c != 0 && !overran; c = word()) {
            s += static_cast<wchar_t>(c);
        }
        return s;
    }
    void align4() {
        at = (at + 3) & ~static_cast<std::size_t>(3);
    }
};

std::wstring wide(const std::string& utf8) {
    return wideText(utf8);
}

TEST(Resources, VandrelExeIsThere) {
    ASSERT_NE(modules()[1].handle, nullptr) << vandrelExePath();
}

TEST(Resources, DialogTemplateIsTheTable) {
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.name);
        const std::vector<BYTE> bytes = resourceBytes(m.handle, RT_DIALOG, IDD_MAIN);
        ASSERT_FALSE(bytes.empty()) << "no IDD_MAIN in language 0x0411";
        Reader r{bytes};
        EXPECT_EQ(r.word(), 1);       // dlgVer
        EXPECT_EQ(r.word(), 0xFFFF);  // an extended template
        EXPECT_EQ(r.dword(), 0u);     // help id
        EXPECT_EQ(r.dword(), kDialogExStyle);
        EXPECT_EQ(r.dword(), kDialogStyle);
        ASSERT_EQ(r.word(), 8);  // controls
        EXPECT_EQ(r.word(), 0);  // x
        EXPECT_EQ(r.word(), 0);  // y
        EXPECT_EQ(r.word(), 175);
        EXPECT_EQ(r.word(), 175);
        EXPECT_EQ(r.word(), 0);  // no menu
        EXPECT_EQ(r.word(), 0);  // the system's dialog class
        EXPECT_EQ(r.text(), L"Vandrel");
        EXPECT_EQ(r.word(), 9);  // points
        EXPECT_EQ(r.word(), 0);  // FW_DONTCARE
        EXPECT_EQ(r.byte(), 0);  // not italic
        EXPECT_EQ(r.byte(), 1);  // DEFAULT_CHARSET
        const std::wstring face = r.text();
        EXPECT_EQ(face, L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF");
        EXPECT_EQ(face, wide(texts::kFontFace));
        for (const ExpectedControl& want : kControls) {
            SCOPED_TRACE(want.id);
            r.align4();
            EXPECT_EQ(r.dword(), 0u);  // help id
            EXPECT_EQ(r.dword(), want.exStyle);
            EXPECT_EQ(r.dword(), want.style);
            EXPECT_EQ(static_cast<short>(r.word()), want.x);
            EXPECT_EQ(static_cast<short>(r.word()), want.y);
            EXPECT_EQ(static_cast<short>(r.word()), want.cx);
            EXPECT_EQ(static_cast<short>(r.word()), want.cy);
            EXPECT_EQ(static_cast<int>(r.dword()), want.id);
            // rc.exe stores the system classes by ordinal, windres by name.
            if (r.bytes.size() >= r.at + 2 && r.bytes[r.at] == 0xFF && r.bytes[r.at + 1] == 0xFF) {
                r.word();
                EXPECT_EQ(r.word(), want.classAtom);
            } else {
                EXPECT_EQ(lstrcmpiW(r.text().c_str(), wide(want.className).c_str()), 0);
            }
            EXPECT_EQ(r.text(), wide(want.text));
            const WORD extra = r.word();
            r.at += extra;
        }
        EXPECT_FALSE(r.overran);
    }
}

// The string table in Japanese: every id of resource.h holds the text of the .rc, as the window
// loads it (wide, within the size the window loads) and as code page 932 spells it; the other
// ids of the blocks they fill hold nothing, and neither do the ids no longer used.
TEST(Resources, StringTableHoldsItsTextsAndNothingForUnusedIds) {
    const UINT retired[] = {RETIRED_STRING_IDS};
    std::map<UINT, std::string> byId;
    std::set<WORD> blocks;  // block n holds ids 16 * (n - 1) to 16 * n - 1
    for (const rc::StringText& s : rc::kStrings) {
        EXPECT_TRUE(byId.emplace(s.id, s.text).second) << s.name << " shares its number";
        EXPECT_EQ(std::count(std::begin(retired), std::end(retired), s.id), 0)
            << s.name << " has a number no longer used";
        blocks.insert(static_cast<WORD>(s.id / 16 + 1));
    }
    ASSERT_FALSE(blocks.empty());
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.name);
        for (const WORD block : blocks) {
            EXPECT_FALSE(resourceBytes(m.handle, RT_STRING, block).empty())
                << "block " << block << " not in language 0x0411";
        }
        for (UINT id = 0; id < 16u * *blocks.rbegin(); ++id) {
            SCOPED_TRACE(id);
            wchar_t text[256];
            std::wmemset(text, L'\x5555', 256);
            const int n = LoadStringW(m.handle, id, text, 255);
            const auto found = byId.find(id);
            if (found == byId.end()) {
                EXPECT_EQ(n, 0);
                continue;
            }
            const std::wstring want = wide(found->second);
            EXPECT_LE(want.size(), static_cast<std::size_t>(kMessageTextMax));
            EXPECT_TRUE(std::wstring(text, n > 0 ? static_cast<std::size_t>(n) : 0) == want);
            char narrow[512];
            std::memset(narrow, 0x55, sizeof narrow);
            const int bytes = LoadStringA(m.handle, id, narrow, sizeof narrow);
            char expected[512] = {};
            WideCharToMultiByte(932, 0, want.c_str(), -1, expected, sizeof expected, nullptr,
                                nullptr);
            EXPECT_EQ(
                showBytes(std::string(narrow, bytes > 0 ? static_cast<std::size_t>(bytes) : 0)),
                showBytes(expected));
        }
        for (UINT unused : retired) {
            wchar_t text[256] = {};
            EXPECT_EQ(LoadStringW(m.handle, unused, text, 255), 0) << "id " << unused;
        }
    }
}

// Every size Windows draws the icon at from 100 % to 200 %, and 256 for Explorer's large views.
TEST(Resources, IconHoldsEverySizeIn32BitColourWithAlpha) {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.name);
        const std::vector<BYTE> group = resourceBytes(m.handle, RT_GROUP_ICON, IDI_MAIN);
        ASSERT_FALSE(group.empty()) << "no IDI_MAIN in language 0x0411";
        Reader r{group};
        EXPECT_EQ(r.word(), 0);
        EXPECT_EQ(r.word(), 1);  // icons
        ASSERT_EQ(r.word(), std::size(sizes));
        for (const int size : sizes) {
            SCOPED_TRACE(size);
            EXPECT_EQ(r.byte(), size % 256);  // 256 is written as 0
            EXPECT_EQ(r.byte(), size % 256);
            EXPECT_EQ(r.byte(), 0);  // no palette
            r.byte();
            EXPECT_EQ(r.word(), 1);   // planes
            EXPECT_EQ(r.word(), 32);  // bits per pixel
            r.dword();
            const std::vector<BYTE> image = resourceBytes(m.handle, RT_ICON, r.word());
            ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
            if (size == 256) {
                // PNG-compressed: the signature, then IHDR with the size, 8 bits, RGBA (6).
                const BYTE png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
                EXPECT_EQ(std::memcmp(image.data(), png, sizeof png), 0);
                EXPECT_EQ(std::string(image.begin() + 12, image.begin() + 16), "IHDR");
                EXPECT_EQ((image[16] << 24 | image[17] << 16 | image[18] << 8 | image[19]), 256);
                EXPECT_EQ((image[20] << 24 | image[21] << 16 | image[22] << 8 | image[23]), 256);
                EXPECT_EQ(image[24], 8);
                EXPECT_EQ(image[25], 6);
            } else {
                BITMAPINFOHEADER header;
                std::memcpy(&header, image.data(), sizeof header);
                EXPECT_EQ(header.biWidth, size);
                EXPECT_EQ(header.biHeight, 2 * size);  // image and mask
                EXPECT_EQ(header.biBitCount, 32);
                // A real alpha channel: clear corners, opaque inside and soft edges between.
                const std::size_t pixels = static_cast<std::size_t>(size * size);
                ASSERT_GE(image.size(), sizeof header + 4 * pixels);
                bool clear = false, opaque = false, soft = false;
                for (std::size_t i = 0; i < pixels; ++i) {
                    const BYTE alpha = image[sizeof header + 4 * i + 3];
                    clear = clear || alpha == 0;
                    opaque = opaque || alpha == 255;
                    soft = soft || (alpha > 0 && alpha < 255);
                }
                EXPECT_TRUE(clear && opaque && soft);
            }
            HANDLE icon =
                LoadImageA(m.handle, MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON, size, size, 0);
            EXPECT_NE(icon, nullptr);
            DestroyIcon(static_cast<HICON>(icon));
        }
        EXPECT_FALSE(r.overran);
    }
}

// The manifest is read the way the loader reads it, in whatever language it was written.
std::string manifestText(HMODULE module) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (found == nullptr) {
        return std::string();
    }
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    std::string text(data, SizeofResource(module, found));
    // Runs of white space as one space, so that a check does not depend on line breaks.
    std::string squeezed;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!space) {
            squeezed += c;
        } else if (!squeezed.empty() && squeezed.back() != ' ') {
            squeezed += ' ';
        }
    }
    return squeezed;
}

TEST(Resources, ManifestAsksForThemesDpiAwarenessAndNoCodePageOfItsOwn) {
    const char* const elements[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
        "</dpiAware>",
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
        "PerMonitorV2, PerMonitor</dpiAwareness>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // Windows 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // Windows 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // Windows 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
    };
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.name);
        const std::string xml = manifestText(m.handle);
        ASSERT_FALSE(xml.empty()) << "no resource 1 of type 24";
        for (const char* element : elements) {
            EXPECT_NE(xml.find(element), std::string::npos) << element;
        }
        // The comment may name it; no element may be it.
        EXPECT_EQ(xml.find("<activeCodePage"), std::string::npos);
        EXPECT_EQ(xml.find(":activeCodePage"), std::string::npos);
        EXPECT_EQ(xml.find("activeCodePage>"), std::string::npos);
    }

    // And the system reads Vandrel.exe's manifest as meant.
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    const std::string exe = vandrelExePath();
    context.lpSource = exe.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE activation = CreateActCtxA(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << GetLastError();
    wchar_t value[64] = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, activation,
                                     L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"dpiAwareness", value, std::size(value), &written));
    EXPECT_STREQ(value, L"PerMonitorV2, PerMonitor");
    EXPECT_TRUE(QueryActCtxSettingsW(0, activation,
                                     L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                     L"dpiAware", value, std::size(value), &written));
    EXPECT_STREQ(value, L"true/pm");
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = {};
    EXPECT_TRUE(QueryActCtxW(0, activation, nullptr, RunlevelInformationInActivationContext, &level,
                             sizeof level, nullptr));
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    ReleaseActCtx(activation);
}

// One node of a version block: a key, its value and its children.
struct VersionNode {
    std::wstring key;
    std::wstring text;  // the value, for text nodes
    std::vector<BYTE> binary;
    std::vector<VersionNode> children;
};

// Reads the node at r.at (the reader's vector is the whole block) and leaves r after it.
VersionNode readVersionNode(Reader& r) {
    VersionNode node;
    const std::size_t start = r.at;
    const WORD length = r.word();
    const WORD valueLength = r.word();
    const WORD type = r.word();
    node.key = r.text();
    r.align4();
    if (type == 1) {
        const std::size_t end = r.at + 2u * valueLength;
        for (WORD c; r.at < end && (c = r.word()) != 0;) {
            node.text += static_cast<wchar_t>(c);
        }
        r.at = end;
    } else {
        for (WORD i = 0; i < valueLength; ++i) {
            node.binary.push_back(r.byte());
        }
    }
    r.align4();
    while (r.at < start + length && !r.overran) {
        node.children.push_back(readVersionNode(r));
        r.align4();
    }
    r.at = start + length;
    return node;
}

// The build's version as the version block's fixed part holds it, and as its texts spell it.
constexpr DWORD kVersionMS = (VANDREL_VERSION_MAJOR << 16) | VANDREL_VERSION_MINOR;
constexpr DWORD kVersionLS = (VANDREL_VERSION_PATCH << 16) | VANDREL_VERSION_TWEAK;

std::string versionText() {
    return std::to_string(VANDREL_VERSION_MAJOR) + ", " + std::to_string(VANDREL_VERSION_MINOR) +
           ", " + std::to_string(VANDREL_VERSION_PATCH) + ", " +
           std::to_string(VANDREL_VERSION_TWEAK);
}

TEST(Resources, VersionBlockHasEveryKeyInOrderAndTheFixedPart) {
    const std::string narrow = versionText();
    const std::wstring version(narrow.begin(), narrow.end());
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L"Comments", L"Vandrel"},
        {L"CompanyName", L" "},
        {L"FileDescription", L"Vandrel"},
        {L"FileVersion", version.c_str()},
        {L"InternalName", L"Vandrel"},
        {L"LegalCopyright", L"Copyright (C) 2026 Vandrel developers"},
        {L"LegalTrademarks", L""},
        {L"OriginalFilename", L"Vandrel.exe"},
        {L"PrivateBuild", L""},
        {L"ProductName", L"Vandrel"},
        {L"ProductVersion", version.c_str()},
        {L"SpecialBuild", L""},
    };
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.name);
        const std::vector<BYTE> bytes = resourceBytes(m.handle, RT_VERSION, 1);
        ASSERT_FALSE(bytes.empty()) << "no version block in language 0x0411";
        Reader r{bytes};
        const VersionNode root = readVersionNode(r);
        EXPECT_EQ(root.key, L"VS_VERSION_INFO");
        ASSERT_EQ(root.binary.size(), sizeof(VS_FIXEDFILEINFO));
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, root.binary.data(), sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed.dwFileVersionMS, kVersionMS);
        EXPECT_EQ(fixed.dwFileVersionLS, kVersionLS);
        EXPECT_EQ(fixed.dwProductVersionMS, kVersionMS);
        EXPECT_EQ(fixed.dwProductVersionLS, kVersionLS);
        EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
        EXPECT_EQ(fixed.dwFileFlags, 0u);
        EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
        EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
        EXPECT_EQ(fixed.dwFileSubtype, 0u);

        ASSERT_EQ(root.children.size(), 2u);
        const VersionNode& strings = root.children[0];
        EXPECT_EQ(strings.key, L"StringFileInfo");
        ASSERT_EQ(strings.children.size(), 1u);
        const VersionNode& table = strings.children[0];
        EXPECT_EQ(table.key, L"041104B0");
        ASSERT_EQ(table.children.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(table.children[i].key, expected[i].first);
            EXPECT_EQ(table.children[i].text, expected[i].second) << "key " << i;
        }
        const VersionNode& vars = root.children[1];
        EXPECT_EQ(vars.key, L"VarFileInfo");
        ASSERT_EQ(vars.children.size(), 1u);
        EXPECT_EQ(vars.children[0].key, L"Translation");
        EXPECT_EQ(vars.children[0].binary, (std::vector<BYTE>{0x11, 0x04, 0xB0, 0x04}));
        EXPECT_FALSE(r.overran);
    }
}

// The same block through the API Explorer uses, on the file itself.
TEST(Resources, VersionApiReadsVandrelExe) {
    const std::string path = vandrelExePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionMS, kVersionMS);
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionLS, kVersionLS);
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<WORD*>(value)[0], 0x0411);
    EXPECT_EQ(static_cast<WORD*>(value)[1], 0x04B0);
    const std::string version = versionText();
    const struct {
        const char* key;
        const char* text;
    } keys[] = {{"OriginalFilename", "Vandrel.exe"},
                {"ProductVersion", version.c_str()},
                {"CompanyName", " "},
                {"FileDescription", "Vandrel"}};
    for (const auto& k : keys) {
        const std::string query = std::string("\\StringFileInfo\\041104B0\\") + k.key;
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), &value, &length)) << k.key;
        EXPECT_STREQ(static_cast<const char*>(value), k.text);
    }
}

}  // namespace
