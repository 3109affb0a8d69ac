// host/state_file.cpp: the application's saved state, one text kept in "./.korvexstate" in the working
// directory. A save writes a temporary file beside it, puts it on the disk and only then renames it over
// the old file, so a failed or interrupted save never destroys the previous state.
#include <cerrno>
#include <cstring>
#include <string>

#include "host/platform.h"
#include "host/vx_game.h"

namespace {

const String kStateFile("./.korvexstate");
const String kStateTempFile("./.korvexstate.tmp");

// Codes SaveState returns.
constexpr int kSaved = 0;
constexpr int kCannotCreate = -1;
constexpr int kCannotWrite = -2;

// Writes all of `bytes` and puts them on the disk; false if any of that fails.
bool write_whole(std::FILE* file, const std::string& bytes) {
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool synced = written && platform::SyncFile(file);
    const bool closed = std::fclose(file) == 0;
    return synced && closed;
}

// The system's reason for the failure just seen, taken before the clean-up can change errno.
String Reason(const String& file) {
    return file + ": " + String(std::strerror(errno));
}

}  // namespace

String VxGame::LoadState() {
    std::FILE* file = OpenFile(kStateFile, "rb");
    if (!file) return String();
    String state = String::Load(file);
    std::fclose(file);
    return state;
}

int VxGame::SaveState(String state) {
    _saveError = String();
    errno = 0;
    std::FILE* file = OpenFile(kStateTempFile, "wb");
    if (!file) {
        _saveError = Reason(kStateTempFile);
        return kCannotCreate;
    }
    const String temp = PathToFilePath(kStateTempFile);
    if (!write_whole(file, state.ToUtf8())) {
        _saveError = Reason(kStateTempFile);
        platform::RemoveFile(temp);
        return kCannotWrite;
    }
    if (!platform::ReplaceFile(temp, PathToFilePath(kStateFile))) {
        _saveError = Reason(kStateFile);
        platform::RemoveFile(temp);
        return kCannotCreate;
    }
    return kSaved;
}

String VxGame::SaveStateError() {
    return _saveError;
}

String VxGlfwGame::LoadState() { return VxGame::LoadState(); }

int VxGlfwGame::SaveState(String state) { return VxGame::SaveState(state); }
