// SPDX-License-Identifier: MIT
// The shortlist's file on the system, POSIX or Windows: where it lives,
// reading its bytes, the lock that keeps two programs' saves apart, writing
// a file atomically, and moving an unreadable file aside without replacing
// anything. Nothing here knows the file's format.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "shortlist/shortlist.h"
#include "shortlist/shortlist_messages.h"

namespace ludrin {

// Where the file lives: the user's application data folder, then
// "ludrin2/shortlist.json". Nothing when no such folder is known.
std::optional<std::filesystem::path> DefaultShortlistPath();
// The rule on Linux and other Unix-likes: $XDG_DATA_HOME, or else
// $HOME/.local/share. Unset, empty or relative values do not count. (Windows
// takes %APPDATA%.)
std::optional<std::filesystem::path> UnixShortlistPath(const char* xdgDataHome, const char* home);

// The writer's steps, for tests that make one of them fail or stop the
// program there.
enum class ShortlistWriteStep {
    MoveAside,    // an unreadable file renamed aside
    CreateTemp,   // the temporary file next to the shortlist
    WriteTemp,    // its bytes; a fault here comes after half of them are written
    FlushTemp,    // to the disk
    Replace,      // renamed over the shortlist
    FlushFolder,  // the folder's entry to the disk (POSIX)
};

// Called before each step; an error it returns is taken as that step's
// failure. Tests only.
using WriteFault = std::function<std::error_code(ShortlistWriteStep)>;

// The file's bytes as the system gives them.
struct FileBytes {
    bool exists = false;
    std::string bytes;
    std::error_code error;  // it exists, but could not be read
};
FileBytes ReadFileBytes(const std::filesystem::path& path);

// An exclusive lock on a file of its own, held until the lock is destroyed.
// Locks of two objects in one process keep each other out too.
class FileLock {
  public:
    FileLock();
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to `wait` for another holder; device_or_resource_busy after.
    std::error_code Acquire(const std::filesystem::path& path, std::chrono::milliseconds wait);

  private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// "<file>.lock", the shortlist's lock, and "<file>.tmp", where the next text
// is written before it replaces the file.
std::filesystem::path LockPathOf(const std::filesystem::path& file);
std::filesystem::path TempPathOf(const std::filesystem::path& file);

// A temporary file, flushed to the disk and renamed over `file`, so a failure
// or a kill leaves the old file or the new one, never half of it. One
// writer at a time: the caller holds the lock, or the file is its own.
std::error_code WriteAtomically(const std::filesystem::path& file, std::string_view bytes,
                                const WriteFault& fault = {});

// Writes a file of the user's (an export) the way the shortlist is written.
std::error_code WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Renames an unreadable file aside as "<stem>.unreadable-<UTC time><ext>",
// with a number after the time when that name is taken; never replaces a
// file. `movedTo` is where it went.
std::error_code MoveAside(const std::filesystem::path& file, KeptTime now,
                          std::filesystem::path& movedTo, const WriteFault& fault = {});

// Creates the folder and its parents, private to the user (POSIX).
std::error_code EnsureFolder(const std::filesystem::path& folder);

// Removes a file, whatever comes of it.
void RemoveQuietly(const std::filesystem::path& path);

// The saving problem a system error is.
ShortlistProblem ProblemOf(std::error_code error);

}  // namespace ludrin
