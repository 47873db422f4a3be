// SPDX-License-Identifier: MIT
// The shortlist on disk: one JSON file per user (docs/shortlist-format.md)
// that never loses anything.
//
// Every change is a value (ShortlistChange) applied, under an exclusive lock
// on "<file>.lock", to the file as it is on disk now, re-read, and then
// written back whole: a temporary file in the same folder, flushed to disk
// and renamed over the old one. So a program killed at any moment leaves the
// old file or the new one, and two programs at once keep each other's keeps,
// notes and removals.
//
// A file that cannot be read wholly is never written over: it is renamed
// aside with a timestamp, and the program goes on with the entries it could
// read. A change that cannot be written stays in memory, unsaved, and is
// tried again with the next change or the next Sync().
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shortlist/shortlist.h"

namespace ludrin {

inline constexpr std::string_view kShortlistFormat = "ludrin2-shortlist";
inline constexpr int kShortlistVersion = 1;

// Where the file lives: the user's application data folder, then
// "ludrin2/shortlist.json". Nothing when no such folder is known.
std::optional<std::filesystem::path> DefaultShortlistPath();
// The rule on Linux and other Unix-likes: $XDG_DATA_HOME, or else
// $HOME/.local/share. Unset, empty or relative values do not count. (Windows
// takes %APPDATA%.)
std::optional<std::filesystem::path> UnixShortlistPath(const char* xdgDataHome, const char* home);

// Why a file was not read wholly, or why a change was not saved. The code
// (ProblemCode) is for logs and for programs; the notice's message is for
// the user.
enum class ShortlistProblem {
    // Reading. The file is renamed aside.
    BrokenJson,     // not JSON (or not UTF-8)
    NotAShortlist,  // JSON, but not this format
    NewerVersion,   // written by a newer program, in a format this one does not know
    WrongTypes,     // a value of the wrong type or out of range, a member the format does not
                    // name, or a name kept twice
    NameMismatch,   // an entry whose name is not the one at its gender and address
    CannotRead,     // the system would not give the file's bytes
    // Saving. The changes stay in memory.
    DiskFull,
    ReadOnly,
    AccessDenied,
    Busy,            // another program held the lock for too long
    WriteFailed,     // any other error of the system
    UnreadableKept,  // the file on disk cannot be read and could not be renamed aside, so it
                     // is not written over
};

// "broken-json", "not-a-shortlist", "newer-version", "wrong-types",
// "name-mismatch", "cannot-read", "disk-full", "read-only", "access-denied",
// "busy", "write-failed", "unreadable-kept".
std::string_view ProblemCode(ShortlistProblem problem);

// Why a text was not read wholly, for a sentence in Japanese: "候補リストのファイルが"
// + reason + "ため、全部は読めませんでした。".
std::string_view UnreadableReason(ShortlistProblem problem);

struct ShortlistNotice {
    ShortlistProblem problem = ShortlistProblem::WriteFailed;
    std::filesystem::path file;     // the shortlist file
    std::filesystem::path movedTo;  // reading: where the file went; empty when it stayed
    std::size_t entriesRead = 0;    // reading: the entries taken in from the file
    std::error_code error;          // the system's error, when there was one
    std::string message;            // one line for the user, in Japanese, UTF-8
};

struct ShortlistOutcome {
    std::optional<ShortlistNotice> unreadable;  // the file on disk was not read wholly
    std::optional<ShortlistNotice> unsaved;     // changes in memory are not on disk

    bool ok() const { return !unreadable && !unsaved; }
};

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

struct ShortlistFileOptions {
    // Called before each step; an error it returns is taken as that step's
    // failure. Tests only.
    std::function<std::error_code(ShortlistWriteStep)> fault;
    // How long to wait for another program's lock before giving up (Busy).
    std::chrono::milliseconds lockWait{10000};
    // The time in the names of files renamed aside; the clock when unset.
    std::function<KeptTime()> now;
};

class ShortlistFile {
  public:
    explicit ShortlistFile(std::filesystem::path file, ShortlistFileOptions options = {});

    const std::filesystem::path& Path() const { return file_; }

    // What the file held when it was last read, with the unsaved changes on
    // top: what the user should see.
    const Shortlist& List() const { return list_; }
    // Changes made here that are not on disk yet.
    std::size_t UnsavedChanges() const { return unsaved_.size(); }

    // Reads the file afresh and writes any unsaved changes: at start-up, to
    // see other programs' changes, and to try saving again.
    ShortlistOutcome Sync();
    ShortlistOutcome Load() { return Sync(); }

    // Applies the change in memory at once, then saves it with any earlier
    // unsaved ones (as Sync).
    ShortlistOutcome Apply(ShortlistChange change);

  private:
    std::filesystem::path file_;
    ShortlistFileOptions options_;
    Shortlist list_;
    std::vector<ShortlistChange> unsaved_;
};

// The file's text for a list, as the writer writes it.
std::string ShortlistToJson(const Shortlist& list);

// A list from a file's text: every entry that reads, and the first problem
// met, if any.
struct ShortlistRead {
    Shortlist list;
    std::optional<ShortlistProblem> problem;
};
ShortlistRead ShortlistFromJson(std::string_view text);

// Writes a file of the user's (an export) the way the shortlist is written:
// a temporary file beside it, flushed to the disk, renamed over the old one,
// so a failure or a kill leaves the old file or the new one, never half of it.
std::error_code WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ludrin
