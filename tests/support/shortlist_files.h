// SPDX-License-Identifier: MIT
// Shortlist files in a folder of their own, numbered entries, and (POSIX) a
// child process to run a scenario in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shortlist/shortlist.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ludrin::testing_shortlist {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary one, removed with everything
// in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        for (;;) {
            path_ = fs::temp_directory_path() /
                    ("ludrin-shortlist-" + std::to_string(random()) + std::to_string(random()));
            if (fs::create_directory(path_)) return;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The names of everything in a folder, sorted.
inline std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Entry number n: a name of its own for every n, 32 to a page.
inline ShortlistKey NumberedKey(int n) {
    return {Gender::Male, CellAddress{n / 32, n % 4, (n % 32) / 4}};
}
inline ShortlistEntry NumberedEntry(int n) {
    return MakeShortlistEntry(NumberedKey(n), "R" + std::to_string(n),
                              KeptTime(std::chrono::milliseconds(1714555800000 + n)));
}
inline Shortlist NumberedList(int from, int to) {
    Shortlist list;
    for (int n = from; n < to; ++n) list.Keep(NumberedEntry(n));
    return list;
}

#ifndef _WIN32
struct ChildResult {
    int exitCode = -1;   // -1 when it did not exit by itself
    std::string output;  // what it wrote to stderr
};

// Runs `body` in a forked child; its return value is the exit code. Checks in
// the child write to stderr (gtest's assertions would stay in the child).
inline ChildResult RunInChild(const std::function<int()>& body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        ::dup2(pipe_fds[1], 2);
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    ::close(pipe_fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}
#endif

}  // namespace ludrin::testing_shortlist
