// tests/e2e/windows_resources_test.cpp: the built zarrowind.exe as Windows sees it, read back through the
// system's own resource and version calls: the icon group that Explorer and the taskbar show, with every
// size from 16 to 256 pixels, each of which the system can turn into an icon, and the version information
// with the project's version that the file's properties show.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// zarrowind.exe sits beside this test program in the build's bin folder.
std::wstring GamePath() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zarrowind.exe";
}

std::wstring Wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
    text.resize(static_cast<size_t>(n) - 1);
    return text;
}

// The icon group's directory as it is stored in the resources (GRPICONDIR and its entries).
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

class GameResources : public ::testing::Test {
  protected:
    void SetUp() override {
        game = LoadLibraryExW(GamePath().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(game, nullptr) << "cannot open zarrowind.exe beside the test";
    }
    void TearDown() override {
        if (game) FreeLibrary(game);
    }
    // The bytes of one resource, empty when there is none.
    std::vector<BYTE> Resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(game, name, type);
        if (!found) return {};
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(game, found)));
        return bytes ? std::vector<BYTE>(bytes, bytes + SizeofResource(game, found)) : std::vector<BYTE>();
    }

    HMODULE game = nullptr;
};

TEST_F(GameResources, IconGroupHoldsEverySizeWindowsAsksForAndEachBecomesAnIcon) {
    const std::vector<BYTE> group = Resource(L"GLFW_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), sizeof(GroupHeader)) << "no icon group GLFW_ICON";
    const auto* header = reinterpret_cast<const GroupHeader*>(group.data());
    ASSERT_EQ(group.size(), sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
    const auto* entries = reinterpret_cast<const GroupEntry*>(group.data() + sizeof(GroupHeader));
    std::vector<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        const int size = entries[i].width == 0 ? 256 : entries[i].width;
        sizes.push_back(size);
        EXPECT_EQ(entries[i].bitCount, 32) << size;
        std::vector<BYTE> image = Resource(MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3));  // RT_ICON
        ASSERT_FALSE(image.empty()) << "the group names icon " << entries[i].id << ", which is missing";
        HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                              0x00030000, size, size, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr) << "the system cannot make an icon of the " << size << " pixel picture";
        if (icon) DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

struct VersionString {
    const wchar_t* name;
    std::wstring want;
};

TEST_F(GameResources, VersionInformationCarriesTheProjectsVersionAndNames) {
    const std::wstring path = GamePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD high = MAKELONG(ZW_VERSION_MINOR, ZW_VERSION_MAJOR), low = MAKELONG(0, ZW_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const VersionString strings[] = {
        {L"ProductName", L"Zarrowind"},          {L"FileDescription", L"Zarrowind"},
        {L"ProductVersion", Wide(ZW_VERSION)},   {L"FileVersion", Wide(ZW_VERSION)},
        {L"LegalCopyright", Wide(ZW_COPYRIGHT)}, {L"OriginalFilename", L"zarrowind.exe"},
    };
    for (const VersionString& s : strings) {
        wchar_t* value = nullptr;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.name;
        ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << "no " << std::string(s.name, s.name + wcslen(s.name));
        EXPECT_EQ(std::wstring(value), s.want) << std::string(s.name, s.name + wcslen(s.name));
    }
}

}  // namespace
