// tests/e2e/app_process.h: a program under test in a process of its own, for the end-to-end tests: its
// standard output in a file, its working folder a fresh scratch folder (where the game keeps its state
// file), its window found through the X server, its end awaited with a time limit.
// The child dies with the test process, so a failed test never leaves a window on the display.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kPatience{20};

inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// A scratch folder of this test process, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        char dir[] = "/tmp/zw_e2e_XXXXXX";
        path_ = mkdtemp(dir);
    }
    ~ScratchFolder() { Shell("rm -rf '" + path_ + "'"); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct AppOptions {
    bool withDisplay = true;
    // Working folder; a scratch folder of the process's own when empty.
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> environment;
};

class AppProcess {
  public:
    explicit AppProcess(const std::string& program, AppOptions options = {}) {
        folder_ = options.workingFolder.empty() ? scratch_.path() : options.workingFolder;
        output_ = scratch_.path() + "/stdout.txt";
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(folder_.c_str()) != 0 || !std::freopen(output_.c_str(), "w", stdout)) _exit(99);
            if (!options.withDisplay) unsetenv("DISPLAY");
            for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~AppProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& folder() const { return folder_; }

    std::vector<std::string> Lines() const {
        std::ifstream in(output_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string Output() const {
        std::ostringstream all;
        all << std::ifstream(output_).rdbuf();
        return all.str();
    }
    bool WaitForLine(const std::string& want) const {
        return WaitFor([&] {
            for (const std::string& line : Lines()) {
                if (line == want) return true;
            }
            return false;
        });
    }
    // The exit status, or -1000 if the process did not end in time.
    int WaitForExit() {
        int result = -1000;
        WaitFor([&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
            exited_ = true;
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        });
        return result;
    }
    // Whether the process has ended by now (without waiting).
    bool HasEnded() {
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }
    // The program's window, found by its title once it is shown, or 0.
    unsigned long FindWindow() const {
        const std::string id = Shell("timeout 20 xdotool search --sync --onlyvisible --pid " +
                                     std::to_string(pid_) + " --name '^Zarrowind$' 2>/dev/null | head -n 1");
        return id.empty() ? 0 : std::strtoul(id.c_str(), nullptr, 10);
    }

    // Polls `done` every 20 ms until it holds or the patience runs out.
    template <class Predicate>
    static bool WaitFor(Predicate done, std::chrono::milliseconds limit = kPatience) {
        for (const auto end = Clock::now() + limit; Clock::now() < end;) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }

  private:
    ScratchFolder scratch_;
    std::string folder_;
    std::string output_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace e2e
