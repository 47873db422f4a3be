// SPDX-License-Identifier: MIT
// What can go wrong with the stored shortlist, and the words the user reads
// about it: why a stored list was not read wholly, why changes were not saved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludrin {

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
std::string UnreadableReason(ShortlistProblem problem);

// A path as the user reads it, in UTF-8.
std::string PathText(const std::filesystem::path& path);

// The shortlist file was not read wholly: why, where it went (empty: it
// stayed where it was, not written over), and how many entries go on.
std::string UnreadableFileMessage(ShortlistProblem problem, const std::filesystem::path& file,
                                  const std::filesystem::path& movedTo, std::size_t entriesRead);

// Changes could not be saved to the shortlist file, and why.
std::string UnsavedFileMessage(ShortlistProblem problem, const std::filesystem::path& file);

// The same for the shortlist in a browser's storage: what it held was not
// read wholly and is kept under `keptUnder`; or the browser refused to store.
std::string UnreadableStorageMessage(ShortlistProblem problem, std::string_view keptUnder,
                                     std::size_t entriesRead);
std::string UnsavedStorageMessage();

// An imported file: why it was not read wholly, if it was not, and how many
// names were taken in.
std::string ImportMessage(std::optional<ShortlistProblem> problem, std::size_t added);

}  // namespace ludrin
