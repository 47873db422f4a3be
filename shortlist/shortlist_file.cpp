// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/name_export.h"
#include "engine/utf8.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ludrin {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Fault = std::function<std::error_code(ShortlistWriteStep)>;

// An empty std::function would throw when called, so no fault means an empty error and the step is
// carried out.
std::error_code Injected(const Fault& fault, ShortlistWriteStep step) {
    return fault ? fault(step) : std::error_code{};
}

// A path as the user reads it, in UTF-8.
std::string PathText(const fs::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    // wchar_t has 16 bits on Windows and holds UTF-16, so the same units can be viewed as char16_t
    // for the conversion.
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
#else
    return path.native();
#endif
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    // Adds to the text of the path: "shortlist.json" with ".tmp" becomes "shortlist.json.tmp" in
    // the same folder, which the rename in WriteAtomically needs.
    fs::path out = file;
    out += suffix;
    return out;
}

// --- The file's text -------------------------------------------------------

// A string as JSON, quoted and escaped by the library. Text that is not
// UTF-8 is written with U+FFFD rather than not at all.
void AppendJsonString(std::string& out, const std::string& text) {
    // The -1 asks for compact output and line breaks inside the text are escaped, so a note of
    // several lines does not break the one-entry-a-line layout. The `false` leaves characters
    // outside ASCII as plain UTF-8.
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the file's text as the parser goes, without building the whole
// document first (a long shortlist loads in a little more than half the
// time). It notes everything that is not as the format says and leaves the
// verdict to Finish().
class ShortlistReader final : public nlohmann::json_sax<json> {
  public:
    ShortlistRead Finish();

    // A null has the kind Other, which no member accepts, so inside an entry it marks that entry
    // wrong.
    bool null() override { return Scalar({}); }
    bool boolean(bool value) override { return Scalar({Kind::Bool, value}); }
    bool number_integer(number_integer_t value) override {
        return Scalar({Kind::Signed, false, value});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Scalar({Kind::Unsigned, false, 0, value});
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar({Kind::Float}); }
    // Hands on a pointer to the parser's own string. It is good only during this callback, so
    // whatever is kept has to be copied or moved out before returning.
    bool string(string_t& value) override { return Scalar({Kind::String, false, 0, 0, &value}); }
    bool binary(binary_t&) override { return Scalar({}); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        broken_ = true;
        // Returning false stops the parser; what was gathered so far stays for Finish(). The other
        // callbacks return true even for wrong content, so that the entries after it are still
        // read.
        return false;
    }

  private:
    enum class Kind { Other, Bool, Signed, Unsigned, Float, String };
    // One scalar, whatever its type. Only the field that `kind` names has a meaning, and `text` is
    // set for strings alone.
    struct Value {
        Kind kind = Kind::Other;
        bool boolean = false;
        std::int64_t signedNumber = 0;
        std::uint64_t unsignedNumber = 0;
        std::string* text = nullptr;
    };
    // The members of an entry, one bit each.
    enum Member : unsigned {
        kGender = 1,
        kPage = 2,
        kCell = 4,
        kName = 8,
        kRomaji = 16,
        kNote = 32,
        kUsed = 64,
        kKept = 128,
        kAllMembers = 255,
    };
    // An entry as it is being read. `seen` collects the bits of the members met, and the entry is
    // usable only when that makes kAllMembers (1 + 2 + 4 + ... + 128 = 255) and `wrong` is still
    // false.
    struct RawEntry {
        ShortlistEntry entry;
        unsigned seen = 0;
        bool wrong = false;
    };

    bool Scalar(const Value& value);
    bool Open(bool object);
    bool Close();
    void TopValue(const Value& value);
    bool MemberValue(const Value& value);

    // Depth 0 is the document, 1 the top object's members, 2 the entries,
    // 3 an entry's members. A container where none belongs is skipped whole.
    int depth_ = 0;
    int skipFrom_ = -1;  // the depth of the container being skipped
    bool broken_ = false;
    bool topIsObject_ = false;
    std::string topKey_;
    // How often each top member was met. JSON itself does not forbid a repeated key, so Finish()
    // asks for exactly one of each.
    int formats_ = 0, versions_ = 0, entryLists_ = 0;
    bool formatOk_ = false;
    // Stays empty when the version is not an unsigned integer, such as -1, 1.0 or "1".
    std::optional<std::uint64_t> version_;
    bool entriesWrong_ = false, extraTop_ = false, inEntries_ = false;
    // The member whose value comes next, set by key() and used by MemberValue().
    Member member_ = kGender;
    RawEntry current_;
    std::deque<RawEntry> entries_;  // no moves as it grows
};

bool ShortlistReader::key(string_t& name) {
    // Within a skipped container the keys must not touch topKey_ or the current entry.
    if (skipFrom_ >= 0) return true;
    if (depth_ == 1) {
        topKey_ = name;
    } else if (depth_ == 3) {
        static constexpr std::pair<std::string_view, Member> kMembers[] = {
            {"gender", kGender}, {"page", kPage}, {"cell", kCell}, {"name", kName},
            {"romaji", kRomaji}, {"note", kNote}, {"used", kUsed}, {"kept", kKept}};
        const auto found = std::find_if(std::begin(kMembers), std::end(kMembers),
                                        [&name](const auto& m) { return m.first == name; });
        if (found == std::end(kMembers) || (current_.seen & found->second) != 0) {
            current_.wrong = true;  // a member the format does not name, or one twice
            // kAllMembers is no single member, so the value that follows lands in MemberValue's
            // default case. A repeated member thereby leaves the first value in place.
            member_ = kAllMembers;
        } else {
            member_ = found->second;
            current_.seen |= found->second;
        }
    }
    return true;
}

// Sends a value on by depth. At depth 0 the whole document is one scalar; nothing is noted, and
// Finish() refuses it because topIsObject_ is still false.
bool ShortlistReader::Scalar(const Value& value) {
    if (skipFrom_ >= 0) return true;
    if (depth_ == 1) {
        TopValue(value);
    } else if (depth_ == 2 && inEntries_) {
        entries_.push_back({{}, 0, true});  // an entry that is not an object
    } else if (depth_ == 3) {
        // A wrong value spoils only its own entry; the others are still kept.
        if (!MemberValue(value)) current_.wrong = true;
    }
    return true;
}

void ShortlistReader::TopValue(const Value& value) {
    if (topKey_ == "format") {
        ++formats_;
        // The text is looked at only once the kind is String, since `text` is null for the other
        // kinds.
        formatOk_ = value.kind == Kind::String && *value.text == kShortlistFormat;
    } else if (topKey_ == "version") {
        ++versions_;
        if (value.kind == Kind::Unsigned) version_ = value.unsignedNumber;
    } else if (topKey_ == "entries") {
        ++entryLists_;
        // A scalar under "entries" is never a list, so it is counted and marked wrong at once.
        entriesWrong_ = true;
    } else {
        extraTop_ = true;
    }
}

// Stores the value in the current entry and returns whether it fits the member key() chose. On
// false the caller marks the entry wrong, so a field left at its default is never used.
bool ShortlistReader::MemberValue(const Value& value) {
    ShortlistEntry& entry = current_.entry;
    switch (member_) {
        case kGender: {
            if (value.kind != Kind::String) return false;
            const std::optional<Gender> gender = ParseGender(*value.text);
            if (gender) entry.gender = *gender;
            return gender.has_value();
        }
        case kPage:
            // The parser reports integers without a minus sign as unsigned and negative ones as
            // signed, so a page can arrive either way: 12 comes through here, -12 through the test
            // below. 2147483648 is one above the limit and is refused, where a bare cast would
            // turn it into another page.
            if (value.kind == Kind::Unsigned &&
                value.unsignedNumber <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
                entry.address.page = static_cast<std::int32_t>(value.unsignedNumber);
                return true;
            }
            if (value.kind == Kind::Signed &&
                value.signedNumber >= std::numeric_limits<std::int32_t>::min() &&
                value.signedNumber <= std::numeric_limits<std::int32_t>::max()) {
                entry.address.page = static_cast<std::int32_t>(value.signedNumber);
                return true;
            }
            return false;
        case kCell: {
            // Only the form the writer writes, "C4", so the file reads back
            // unchanged.
            if (value.kind != Kind::String) return false;
            const std::string& cell = *value.text;
            if (cell.size() != 2 || cell[0] < 'A' || cell[0] >= 'A' + kPageColumns ||
                cell[1] < '1' || cell[1] >= '1' + kPageRows) {
                return false;
            }
            // Both are counted from zero: "C4" gives column 2 and row 3.
            entry.address.column = cell[0] - 'A';
            entry.address.row = cell[1] - '1';
            return true;
        }
        case kName:
        case kRomaji:
        case kNote: {
            if (value.kind != Kind::String) return false;
            std::string& target = member_ == kName     ? entry.name
                                  : member_ == kRomaji ? entry.romaji
                                                       : entry.note;
            // Takes the parser's string instead of copying it, which the SAX interface allows.
            target = std::move(*value.text);
            return true;
        }
        case kUsed:
            // For a value that is not a boolean this stores false, and the next line then has the
            // entry refused.
            entry.used = value.boolean;
            return value.kind == Kind::Bool;
        case kKept: {
            if (value.kind != Kind::String) return false;
            const std::optional<KeptTime> kept = ParseKeptTime(*value.text);
            if (kept) entry.keptAt = *kept;
            return kept.has_value();
        }
        default:
            return false;
    }
}

// Decides whether a container belongs where it starts. For a good file the depth goes 0 to 1 at
// the top object, 1 to 2 at the "entries" array and 2 to 3 at each entry. Anything else starts a
// skip at the present depth, and the depth is counted on so that Close() can find the matching
// end.
bool ShortlistReader::Open(bool object) {
    bool expected = false;
    if (skipFrom_ < 0) {
        if (depth_ == 0) {
            topIsObject_ = object;
            expected = object;
        } else if (depth_ == 1 && topKey_ == "entries") {
            ++entryLists_;
            // Only an array opens the list; an object in its place is marked wrong and skipped.
            inEntries_ = expected = !object;
            entriesWrong_ = entriesWrong_ || object;
        } else if (depth_ == 1) {
            // A container under "format" or "version" is not counted as an extra member. It does
            // not raise that member's counter either, so with no other value for the key Finish()
            // reports it there.
            extraTop_ = extraTop_ || (topKey_ != "format" && topKey_ != "version");
        } else if (depth_ == 2 && inEntries_) {
            expected = object;
            if (object) {
                // Starts from a clean entry; after the previous one was moved away, its `seen`
                // bits would still be set.
                current_ = RawEntry();
            } else {
                // An array among the entries is recorded as one bad entry here. It is skipped from
                // now on, so Close() does not add it a second time.
                entries_.push_back({{}, 0, true});
            }
        } else if (depth_ == 3) {
            current_.wrong = true;  // no member holds an object or an array
        }
        // Inside a container being skipped this is not reached, so skipFrom_ keeps the depth of
        // the outermost one.
        if (!expected) skipFrom_ = depth_;
    }
    ++depth_;
    return true;
}

bool ShortlistReader::Close() {
    --depth_;
    if (skipFrom_ >= 0) {
        // For a container skipped at depth 1, Open() set skipFrom_ to 1 and the depth to 2. Ends
        // further in come back to 2 or more; only the container's own end gives 1 and stops the
        // skipping.
        if (depth_ == skipFrom_) skipFrom_ = -1;
        return true;
    }
    // Only a finished entry gets into the list. When the text is cut off inside an entry this
    // never runs for it, and the half-read entry is left out.
    if (depth_ == 2 && inEntries_) entries_.push_back(std::move(current_));
    if (depth_ == 1) inEntries_ = false;
    return true;
}

// Judges the document from the outside in: format, version, the list and then each entry. The
// early returns give an empty list; once past them, bad entries are left out one by one and the
// good ones are kept, with a problem reported beside them.
ShortlistRead ShortlistReader::Finish() {
    ShortlistRead read;
    auto problem = [&read](ShortlistProblem p) {
        // The first problem wins, so the order of the checks below is the order of importance.
        if (!read.problem) read.problem = p;
    };
    // A text cut short still gives the whole entries before the cut, once
    // the format and version before them are right.
    if (broken_) problem(ShortlistProblem::BrokenJson);
    if (!topIsObject_ || formats_ != 1 || !formatOk_) {
        problem(ShortlistProblem::NotAShortlist);
        return read;
    }
    // The version is judged only after the format, so a foreign JSON file is called no shortlist
    // rather than one with a bad version.
    if (versions_ != 1 || !version_ || *version_ < 1) {
        problem(ShortlistProblem::WrongTypes);
        return read;
    }
    // Returns no entries at all, since a newer format may give the same members another meaning.
    if (*version_ > std::uint64_t(kShortlistVersion)) {
        problem(ShortlistProblem::NewerVersion);
        return read;
    }
    // In a broken text the list may be missing just because the cut came before it. That is
    // already reported as BrokenJson, and whatever entries were read still count.
    if ((entryLists_ != 1 || entriesWrong_) && !broken_) {
        problem(ShortlistProblem::WrongTypes);
        return read;
    }
    if (extraTop_) problem(ShortlistProblem::WrongTypes);
    read.list.Reserve(entries_.size());
    for (RawEntry& raw : entries_) {
        if (raw.wrong || raw.seen != kAllMembers) {
            problem(ShortlistProblem::WrongTypes);
        } else if (read.list.Find(raw.entry.Key()) != nullptr) {
            problem(ShortlistProblem::WrongTypes);  // the same name twice
        } else if (!read.list.Keep(std::move(raw.entry))) {
            problem(ShortlistProblem::NameMismatch);
        }
    }
    return read;
}

// --- Words for the user --------------------------------------------------------

}  // namespace

// Each text is a clause in the plain past form without a full stop, because UnreadableMessage puts
// "ため" directly after it. A new reason has to fit that place.
std::string_view UnreadableReason(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::BrokenJson:
            return "壊れていた";
        case ShortlistProblem::NotAShortlist:
            return "候補リストの形式ではなかった";
        case ShortlistProblem::NewerVersion:
            return "このプログラムより新しい版で書かれていた";
        case ShortlistProblem::WrongTypes:
            return "正しくない値を含んでいた";
        case ShortlistProblem::NameMismatch:
            return "ページ・マスと名前が合わない項目を含んでいた";
        default:
            return "開けなかった";
    }
}

namespace {

// Stands inside the brackets of UnsavedMessage, so these are polite clauses without a full stop,
// unlike those of UnreadableReason.
std::string_view UnsavedWhy(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::DiskFull:
            return "ディスクがいっぱいです";
        case ShortlistProblem::ReadOnly:
            return "読み取り専用の場所です";
        case ShortlistProblem::AccessDenied:
            return "書き込む権限がありません";
        case ShortlistProblem::Busy:
            return "ほかのプログラムが使用中です";
        case ShortlistProblem::UnreadableKept:
            return "今のファイルが読めず、別の名前に移すこともできないため、上書きしません";
        default:
            return "書き込みに失敗しました";
    }
}

// Builds three sentences: why the file was not fully read, where it is now, and what the program
// goes on with. `movedTo` and `entriesRead` must be filled in before the call; an empty `movedTo`
// is read as "could not be moved".
std::string UnreadableMessage(const ShortlistNotice& notice) {
    std::string text = "候補リストのファイルが";
    text += UnreadableReason(notice.problem);
    text += "ため、全部は読めませんでした。";
    if (notice.movedTo.empty()) {
        text += "ファイル「" + PathText(notice.file) +
                "」は別の名前に移せなかったので、そのまま残して上書きしません。";
    } else {
        text += "元のファイルは「" + PathText(notice.movedTo) + "」に移しました。";
    }
    if (notice.entriesRead == 0) {
        text += "空の候補リストで続けます。";
    } else {
        // With 3 entries read the sentence is "読めた3件で続けます。".
        text += "読めた" + std::to_string(notice.entriesRead) + "件で続けます。";
    }
    return text;
}

std::string UnsavedMessage(const ShortlistNotice& notice) {
    return "候補リストを「" + PathText(notice.file) + "」に保存できませんでした（" +
           std::string(UnsavedWhy(notice.problem)) +
           "）。変更はこのプログラムの中に残してあり、次に変更したときにもう一度保存します。";
}

// Turns an error into the reason shown to the user. System codes with a clear meaning come first,
// then the portable conditions; an error that fits none is WriteFailed. A lock timeout arrives in
// the generic category, passes by the system codes and ends as Busy.
ShortlistProblem ProblemOf(std::error_code error) {
#ifdef _WIN32
    if (error.category() == std::system_category()) {
        switch (error.value()) {
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                return ShortlistProblem::DiskFull;
            case ERROR_WRITE_PROTECT:
                return ShortlistProblem::ReadOnly;
            case ERROR_ACCESS_DENIED:
                return ShortlistProblem::AccessDenied;
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                return ShortlistProblem::Busy;
            default:
                break;
        }
    }
#elif defined(EDQUOT)
    // A used-up quota has no value of its own in std::errc, so it must be caught by number before
    // the portable conditions. To the user it is the same as a full disk.
    if (error.category() == std::system_category() && error.value() == EDQUOT) {
        return ShortlistProblem::DiskFull;
    }
#endif
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_space_on_device) return ShortlistProblem::DiskFull;
    if (condition == std::errc::read_only_file_system) return ShortlistProblem::ReadOnly;
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted) {
        return ShortlistProblem::AccessDenied;
    }
    if (condition == std::errc::device_or_resource_busy) return ShortlistProblem::Busy;
    return ShortlistProblem::WriteFailed;
}

// "20240501-093000-250", for the names of files renamed aside.
std::string FileStamp(KeptTime time) {
    // Keeps the digits and writes a dash for "T" and "."; the other punctuation goes, above all
    // the colons, which Windows does not accept in file names.
    std::string iso = FormatKeptTime(time);  // 2024-05-01T09:30:00.250Z
    std::string out;
    for (const char c : iso) {
        if (c >= '0' && c <= '9') out.push_back(c);
        if (c == 'T' || c == '.') out.push_back('-');
    }
    return out;
}

// --- The system ------------------------------------------------------------------

struct FileBytes {
    bool exists = false;
    std::string bytes;
    std::error_code error;  // it exists, but could not be read
};

#ifdef _WIN32

// To be called straight after the failure, before another system call replaces the code.
std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// The single owner of a Windows handle; with copying deleted, the handle is not closed twice.
class Handle {
  public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!valid()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        // Reset even when closing failed, so that the destructor finds nothing left to close.
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

FileBytes ReadFileBytes(const fs::path& path) {
    FileBytes out;
    // Shared for delete too, so another program can rename over it meanwhile.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        // Only these two codes mean that there is no file. Sync() starts from an empty list when
        // `exists` is false, so any other failure must set it, or a file that is merely locked
        // would be treated as missing.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return out;
        out.exists = true;
        out.error = {static_cast<int>(code), std::system_category()};
        return out;
    }
    out.exists = true;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            // What was read before the failure stays in `bytes`; Sync() looks at `error` first and
            // does not parse it.
            out.error = LastError();
            return out;
        }
        if (got == 0) return out;
        out.bytes.append(buffer, got);
    }
}

class FileLock {
  public:
    // Tries for the lock without blocking and sleeps between tries until `wait` is over; even a
    // `wait` of zero gives one try. Sync() gets the error back and goes on to read without the
    // lock.
    std::error_code Acquire(const fs::path& path, std::chrono::milliseconds wait) {
        file_ = std::make_unique<Handle>(
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_->valid()) return LastError();
        const auto deadline = std::chrono::steady_clock::now() + wait;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            OVERLAPPED at{};
            // One byte at offset 0 is enough, and it may lie beyond the end of the empty lock
            // file. The destructor has to unlock exactly this range.
            if (LockFileEx(file_->get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                           0, &at)) {
                locked_ = true;
                return {};
            }
            const DWORD code = GetLastError();
            if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
                return {static_cast<int>(code), std::system_category()};
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::make_error_code(std::errc::device_or_resource_busy);
            }
            std::this_thread::sleep_for(pause);
            // Doubles the pause up to 20 ms: 1, 2, 4, 8, 16, 20, 20 and so on.
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    ~FileLock() {
        // False when Acquire failed or was never called, as in a Sync() that could not create the
        // folder; `file_` may then be null.
        if (locked_) {
            OVERLAPPED at{};
            UnlockFileEx(file_->get(), 0, 1, 0, &at);
        }
    }

  private:
    std::unique_ptr<Handle> file_;
    bool locked_ = false;
};

// Puts `bytes` into the temporary file, flushes and closes it, and renames it over `file`. A
// failure before the rename leaves the old file as it was. Sync() calls this only with the lock
// held, which keeps two writers off the same temporary name.
std::error_code WriteAtomically(const fs::path& file, std::string_view bytes, const Fault& fault) {
    const fs::path temp = WithSuffix(file, ".tmp");
    auto fail = [&](std::error_code error) {
        DeleteFileW(temp.c_str());
        return error;
    };
    if (auto error = Injected(fault, ShortlistWriteStep::CreateTemp)) return error;
    Handle out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return fail(LastError());
    const std::error_code writeFault = Injected(fault, ShortlistWriteStep::WriteTemp);
    // With an injected fault the first half is written and then the step fails, so the clean-up is
    // tried on a partial file.
    std::string_view rest = writeFault ? bytes.substr(0, bytes.size() / 2) : bytes;
    while (!rest.empty()) {
        DWORD wrote = 0;
        // The length parameter is a DWORD, so each piece is limited to 1 MiB before the size is
        // narrowed.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 20));
        if (!WriteFile(out.get(), rest.data(), chunk, &wrote, nullptr)) {
            // Saved before Close(), which could change the last error.
            const std::error_code error = LastError();
            out.Close();
            return fail(error);
        }
        rest.remove_prefix(wrote);
    }
    if (writeFault) {
        out.Close();
        return fail(writeFault);
    }
    std::error_code error = Injected(fault, ShortlistWriteStep::FlushTemp);
    // Contents first, rename second: in the other order a power cut could leave the shortlist's
    // name on a file whose bytes never reached the disk.
    if (!error && !FlushFileBuffers(out.get())) error = LastError();
    // Closes in any case, and before the rename or the delete, as the handle was opened without
    // sharing.
    if (!out.Close() && !error) error = LastError();
    if (error) return fail(error);
    if ((error = Injected(fault, ShortlistWriteStep::Replace))) return fail(error);
    // A virus scanner or an indexer may hold the old file open for a moment.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(temp.c_str(), file.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            break;
        }
        const DWORD code = GetLastError();
        // Access and sharing errors may pass when the other program lets go; the rest will not.
        // The last of the 21 tries is attempt 20, after 20 pauses of 10 ms.
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) || attempt == 20) {
            return fail({static_cast<int>(code), std::system_category()});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
    (void)Injected(fault, ShortlistWriteStep::FlushFolder);
    return {};
}

// Renames without replacing anything; EEXIST-like when `to` is taken.
std::error_code MoveWithoutReplacing(const fs::path& from, const fs::path& to, bool& taken) {
    taken = false;
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD code = GetLastError();
    // Tells a name already in use, where MoveAside goes on to the next number, from a real
    // failure, where it stops.
    taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    return {static_cast<int>(code), std::system_category()};
}

void RemoveQuietly(const fs::path& path) {
    DeleteFileW(path.c_str());
}

#else  // POSIX

// Reads errno, so nothing that may set it can come between the failed call and this one.
std::error_code LastError() {
    return {errno, std::system_category()};
}

// Closes its descriptor when it goes out of scope, so the early returns below need no clean-up of
// their own.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close() reports late write errors on some file systems (NFS).
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        // Forgotten even if close() failed. The number may be given to another file at once, and
        // closing it again would hit that one.
        fd_ = -1;
        return closed;
    }

  private:
    int fd_;
};

FileBytes ReadFileBytes(const fs::path& path) {
    FileBytes out;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        // Other errors, such as a denied permission, still set `exists`, so Sync() reports the
        // file as unreadable instead of starting a new list over it.
        if (errno == ENOENT) return out;
        out.exists = true;
        out.error = LastError();
        return out;
    }
    out.exists = true;
    struct stat info {};
    // Reserving the size up front saves copying as the string grows; correctness rests on the
    // loop, which reads until the end whatever the size was.
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
        out.bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            out.error = LastError();
            return out;
        }
        if (got == 0) return out;
        out.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// flock() rather than fcntl() locks: those belong to the process, so two
// handles in one process would not keep each other out.
class FileLock {
  public:
    std::error_code Acquire(const fs::path& path, std::chrono::milliseconds wait) {
        // The lock file is made on first use, for its owner only, and O_NOFOLLOW refuses a
        // symbolic link under that name. It stays after use: if it were deleted, two programs
        // could each lock a different file of the same name.
        file_ = std::make_unique<Descriptor>(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file_->valid()) return LastError();
        const auto deadline = std::chrono::steady_clock::now() + wait;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (::flock(file_->get(), LOCK_EX | LOCK_NB) == 0) return {};
            if (errno == EINTR) continue;
            // EWOULDBLOCK alone means that someone else holds the lock and that waiting may help.
            if (errno != EWOULDBLOCK) return LastError();
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::make_error_code(std::errc::device_or_resource_busy);
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    // Closing the descriptor releases the lock.

  private:
    std::unique_ptr<Descriptor> file_;
};

// Repeats until everything is out, since write() may accept only part; a signal before any byte
// was written just leads to another try.
std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return {};
}

std::error_code WriteAtomically(const fs::path& file, std::string_view bytes, const Fault& fault) {
    // One name is enough: only the holder of the lock writes it, so any file
    // already there was left by a program that stopped half-way.
    const fs::path temp = WithSuffix(file, ".tmp");
    auto fail = [&](std::error_code error) {
        ::unlink(temp.c_str());
        return error;
    };
    if (auto error = Injected(fault, ShortlistWriteStep::CreateTemp)) return error;
    Descriptor out(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.valid()) return fail(LastError());
    const std::error_code writeFault = Injected(fault, ShortlistWriteStep::WriteTemp);
    std::error_code error =
        WriteAll(out.get(), writeFault ? bytes.substr(0, bytes.size() / 2) : bytes);
    // The write's own error goes before the injected one, and the steps below run only while
    // `error` is empty. Close() stands first in its condition so that it is called regardless.
    if (!error) error = writeFault;
    if (!error) error = Injected(fault, ShortlistWriteStep::FlushTemp);
    if (!error && ::fsync(out.get()) != 0) error = LastError();
    if (!out.Close() && !error) error = LastError();
    if (error) return fail(error);
    if ((error = Injected(fault, ShortlistWriteStep::Replace))) return fail(error);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail(LastError());
    // The new file is in place; flushing the folder makes the rename survive
    // a power cut. A failure here changes nothing the program could act on.
    (void)Injected(fault, ShortlistWriteStep::FlushFolder);
    // A file name without a folder has an empty parent, so "." stands in for it.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) (void)::fsync(dir.get());
    return {};
}

// Renames without replacing anything. A hard link fails when the name is
// taken; where links are not possible, the name is checked first (the lock
// keeps our own programs out meanwhile).
std::error_code MoveWithoutReplacing(const fs::path& from, const fs::path& to, bool& taken) {
    taken = false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        // If the old name cannot be removed, the new link is taken back, and the file is left
        // under its old name alone.
        if (::unlink(from.c_str()) == 0) return {};
        const std::error_code error = LastError();
        ::unlink(to.c_str());
        return error;
    }
    if (errno == EEXIST) {
        taken = true;
        return LastError();
    }
    struct stat info {};
    // Looks at the name itself without following a symbolic link, as rename() would replace even a
    // dangling one.
    if (::lstat(to.c_str(), &info) == 0) {
        taken = true;
        return std::make_error_code(std::errc::file_exists);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    return {};
}

void RemoveQuietly(const fs::path& path) {
    ::unlink(path.c_str());
}

#endif

// Renames an unreadable file aside as "<stem>.unreadable-<UTC time><ext>",
// with a number after the time when that name is taken.
std::error_code MoveAside(const fs::path& file, KeptTime now, fs::path& movedTo) {
    // Taken once, so that all the tries share one time and differ only in the number.
    const std::string stamp = FileStamp(now);
    for (int n = 1; n <= 100; ++n) {
        std::string suffix = ".unreadable-" + stamp;
        if (n > 1) suffix.append("-").append(std::to_string(n));
        fs::path name = file.stem();
        name += suffix;
        name += file.extension();
        const fs::path to = file.parent_path() / name;
        bool taken = false;
        const std::error_code error = MoveWithoutReplacing(file, to, taken);
        if (!error) {
            // Set only when the move worked; UnreadableMessage picks its wording by whether this
            // is empty.
            movedTo = to;
            return {};
        }
        if (!taken) return error;
    }
    // All 100 names were taken. The file has not been moved, and Sync() will then not write over
    // it.
    return std::make_error_code(std::errc::file_exists);
}

std::error_code EnsureFolder(const fs::path& folder) {
    if (folder.empty()) return {};
    std::error_code error;
    // Reports whether this call made the folder. One that was already there keeps its permissions,
    // which the user may have chosen.
    const bool created = fs::create_directories(folder, error);
#ifndef _WIN32
    // Private, as the user's data folder should be.
    if (created) fs::permissions(folder, fs::perms::owner_all, error);
#else
    (void)created;
#endif
    return error;
}

}  // namespace

// The first absolute path wins: "/data" gives "/data/ludrin2/shortlist.json", and otherwise the
// home "/home/u" gives "/home/u/.local/share/ludrin2/shortlist.json". An empty or relative value
// is skipped, as it would make the place depend on the current folder.
std::optional<fs::path> UnixShortlistPath(const char* xdgDataHome, const char* home) {
    fs::path data;
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        data = xdgDataHome;
    } else if (home != nullptr && fs::path(home).is_absolute()) {
        data = fs::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return data / "ludrin2" / "shortlist.json";
}

std::optional<fs::path> DefaultShortlistPath() {
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || !fs::path(appData).is_absolute()) return std::nullopt;
    return fs::path(appData) / L"ludrin2" / L"shortlist.json";
#else
    const char* home = std::getenv("HOME");
    // Only an unset or empty HOME is replaced by the account's folder; a relative one is passed on
    // and refused by UnixShortlistPath. The account's text is in storage that getpwuid may reuse,
    // so it is turned into a path right away.
    if (home == nullptr || *home == '\0') {
        // No HOME (a service, a bare environment): the account's own folder.
        if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
    }
    return UnixShortlistPath(std::getenv("XDG_DATA_HOME"), home);
#endif
}

// Fixed ASCII names for the problems, apart from the Japanese texts. The switch has no default, so
// a compiler that checks enum switches can point out a problem added later; the return at the end
// serves only values outside the enum.
std::string_view ProblemCode(ShortlistProblem problem) {
    switch (problem) {
        case ShortlistProblem::BrokenJson:
            return "broken-json";
        case ShortlistProblem::NotAShortlist:
            return "not-a-shortlist";
        case ShortlistProblem::NewerVersion:
            return "newer-version";
        case ShortlistProblem::WrongTypes:
            return "wrong-types";
        case ShortlistProblem::NameMismatch:
            return "name-mismatch";
        case ShortlistProblem::CannotRead:
            return "cannot-read";
        case ShortlistProblem::DiskFull:
            return "disk-full";
        case ShortlistProblem::ReadOnly:
            return "read-only";
        case ShortlistProblem::AccessDenied:
            return "access-denied";
        case ShortlistProblem::Busy:
            return "busy";
        case ShortlistProblem::WriteFailed:
            return "write-failed";
        case ShortlistProblem::UnreadableKept:
            return "unreadable-kept";
    }
    return "write-failed";
}

// Writes the form ShortlistReader accepts, with all eight members in every entry, since an entry
// lacking one is refused on reading. A member added here needs its bit and its case there too.
std::string ShortlistToJson(const Shortlist& list) {
    // One entry a line: easy to read, and to compare two files line by line.
    std::string out = "{\"format\": \"";
    out += kShortlistFormat;
    out += "\", \"version\": " + std::to_string(kShortlistVersion) + ", \"entries\": [";
    // Empty of commas for the first entry and ",\n" after it, so there is no comma after the last
    // one, which JSON does not allow.
    const char* separator = "\n";
    for (const ShortlistEntry& entry : list.Entries()) {
        out += separator;
        out += "{\"gender\":\"";
        out += GenderName(entry.gender);
        out += "\",\"page\":" + std::to_string(entry.address.page) + ",\"cell\":\"" +
               FormatCell(entry.address.column, entry.address.row) + "\",\"name\":";
        AppendJsonString(out, entry.name);
        out += ",\"romaji\":";
        AppendJsonString(out, entry.romaji);
        out += ",\"note\":";
        AppendJsonString(out, entry.note);
        out += entry.used ? ",\"used\":true" : ",\"used\":false";
        out += ",\"kept\":\"" + FormatKeptTime(entry.keptAt) + "\"}";
        separator = ",\n";
    }
    // With no entries the brackets close on the same line, as "[]}"; otherwise they get a line of
    // their own.
    out += list.empty() ? "]}\n" : "\n]}\n";
    return out;
}

// The parser's own result is not needed: on a syntax error parse_error() has set broken_, and
// Finish() works from that.
ShortlistRead ShortlistFromJson(std::string_view text) {
    ShortlistReader reader;
    json::sax_parse(text, &reader);
    return reader.Finish();
}

// Only stores its arguments. The file is first touched by Sync() or Apply().
ShortlistFile::ShortlistFile(fs::path file, ShortlistFileOptions options)
    : file_(std::move(file)), options_(std::move(options)) {}

ShortlistOutcome ShortlistFile::Apply(ShortlistChange change) {
    // Shown at once; a change that changes nothing here is left out.
    if (list_.Apply(change)) unsaved_.push_back(std::move(change));
    return Sync();
}

// Reads the file afresh, applies the unsaved changes to what it holds, writes the result if needed
// and takes it as the new list. The lock is held from before the read until the return, so another
// program's save cannot fall between reading and writing and be lost. Changes that could not be
// written stay in unsaved_ and are applied again next time.
ShortlistOutcome ShortlistFile::Sync() {
    ShortlistOutcome outcome;
    const fs::path folder = file_.parent_path();

    // The lock is needed to write and to rename aside. Reading can do without
    // it (the file is only ever replaced whole), so a folder that cannot be
    // written to is still read.
    std::error_code lockError;
    // With nothing to save no folder is created, so merely looking at the list leaves no folder
    // behind.
    if (!unsaved_.empty()) lockError = EnsureFolder(folder);
    FileLock lock;
    if (!lockError) lockError = lock.Acquire(WithSuffix(file_, ".lock"), options_.lockWait);
    const bool locked = !lockError;
    // Only under the lock: without it the temporary file may belong to a program that is writing
    // at this moment.
    if (locked) RemoveQuietly(WithSuffix(file_, ".tmp"));  // left by a program that stopped

    // Whether there is something to write, and below it whether writing is allowed. Both can still
    // change once the file has been read.
    bool mustWrite = !unsaved_.empty();
    bool mayWrite = locked;
    Shortlist next;
    const FileBytes bytes = ReadFileBytes(file_);
    if (bytes.exists) {
        std::optional<ShortlistProblem> problem;
        if (bytes.error) {
            problem = ShortlistProblem::CannotRead;
        } else {
            ShortlistRead read = ShortlistFromJson(bytes.bytes);
            next = std::move(read.list);
            problem = read.problem;
        }
        if (problem) {
            ShortlistNotice notice;
            notice.problem = *problem;
            notice.file = file_;
            // Counted now, because `next` is emptied further down when the entries are queued
            // again.
            notice.entriesRead = next.size();
            notice.error = bytes.error;
            // Without the lock the file is not moved, and the lock's error stands as the reason.
            std::error_code moveError = lockError;
            if (locked) moveError = Injected(options_.fault, ShortlistWriteStep::MoveAside);
            if (locked && !moveError) {
                moveError =
                    MoveAside(file_, options_.now ? options_.now() : KeptNow(), notice.movedTo);
            }
            if (moveError) {
                // The unreadable file is still in its place, and writing would destroy the only
                // copy of what could not be read. A read error, if there was one, stays the
                // reported cause.
                mayWrite = false;
                if (!notice.error) notice.error = moveError;
            } else {
                // The file is gone from its place: what could be read goes
                // into a new one now, and stays unsaved until it is written.
                std::vector<ShortlistChange> salvaged;
                salvaged.reserve(next.size() + unsaved_.size());
                for (const ShortlistEntry& entry : next.Entries()) {
                    salvaged.emplace_back(KeepChange{entry});
                }
                // The entries go first and the user's changes after them, since a note or a "used"
                // mark needs its name in the list. With 3 entries read and 1 change waiting, the
                // queue holds 4.
                std::move(unsaved_.begin(), unsaved_.end(), std::back_inserter(salvaged));
                unsaved_ = std::move(salvaged);
                // Emptied because the loop below applies the whole queue, these entries included.
                // The write is then due even if the user changed nothing, as the shortlist's own
                // file is gone.
                next = Shortlist();
                mustWrite = true;
            }
            notice.message = UnreadableMessage(notice);
            outcome.unreadable = std::move(notice);
        }
    }

    // The results are not looked at: a note for a name that another program has removed meanwhile
    // simply has no effect, and a name kept by both stays once.
    for (const ShortlistChange& change : unsaved_) next.Apply(change);

    if (mustWrite) {
        std::error_code error;
        ShortlistProblem problem = ShortlistProblem::UnreadableKept;
        if (!locked) {
            error = lockError;
            problem = ProblemOf(error);
        } else if (!mayWrite) {
            // With the lock held, writing is barred only by the failed move above, so `unreadable`
            // is set here. The problem stays UnreadableKept.
            error = outcome.unreadable->error;
        } else if ((error = WriteAtomically(file_, ShortlistToJson(next), options_.fault))) {
            problem = ProblemOf(error);
        }
        if (error || !mayWrite) {
            ShortlistNotice notice;
            notice.problem = problem;
            notice.file = file_;
            notice.error = error;
            notice.message = UnsavedMessage(notice);
            outcome.unsaved = std::move(notice);
        } else {
            // Cleared only after a successful write; until then the queue is the one record of
            // what the file lacks.
            unsaved_.clear();
        }
    }
    // Done after a failure as well, so the user goes on seeing the changes that are not saved yet,
    // together with what other programs have saved.
    list_ = std::move(next);
    return outcome;
}

// Takes no lock, so the caller must be the only writer of `file`; the ".tmp" name beside it is
// used and overwritten.
std::error_code WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    return WriteAtomically(file, bytes, Fault{});
}

}  // namespace ludrin
