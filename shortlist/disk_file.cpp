// SPDX-License-Identifier: MIT
#include "shortlist/disk_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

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

// The += adds to the text of the path rather than a new path part, so "shortlist.json" gives
// "shortlist.json.lock". The lock has a file of its own because WriteBytes replaces the target by
// renaming: a lock held on the old file would mean nothing to a program that opens the new one.
fs::path LockPathOf(const fs::path& file) {
    fs::path out = file;
    out += ".lock";
    return out;
}

// "shortlist.json" gives "shortlist.json.tmp", in the same folder. WriteBytes depends on that,
// since a rename can replace the target in one step only within one file system.
fs::path TempPathOf(const fs::path& file) {
    fs::path out = file;
    out += ".tmp";
    return out;
}

namespace {

// Calling an empty std::function throws, so it is tested first. Without a fault the result is an
// empty error_code, which tests false, and the step goes ahead.
std::error_code Injected(const WriteFault& fault, ShortlistWriteStep step) {
    return fault ? fault(step) : std::error_code{};
}

// "20240501-093000-250", for the names of files renamed aside.
std::string FileStamp(KeptTime time) {
    // Only the digits stay, with a dash for "T" and for "."; the date's dashes, the colons and the
    // "Z" drop out. Windows does not allow a colon in a file name.
    std::string iso = FormatKeptTime(time);  // 2024-05-01T09:30:00.250Z
    std::string out;
    for (const char c : iso) {
        if (c >= '0' && c <= '9') out.push_back(c);
        if (c == 'T' || c == '.') out.push_back('-');
    }
    return out;
}

#ifdef _WIN32

// Has to run straight after the call that failed, because a later Windows call may overwrite the
// thread's last error.
std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// Owns one Windows handle. It cannot be copied, since two owners would close the same handle
// twice.
class Handle {
  public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The handle is marked invalid whether or not closing worked, so the destructor does not close
    // it again after an explicit Close. With nothing open it reports success.
    bool Close() {
        if (!valid()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

FileBytes ReadBytes(const fs::path& path) {
    FileBytes out;
    // Shared for delete too, so another program can rename over it meanwhile.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        // A missing file or folder leaves `exists` false and no error. Every other failure sets
        // `exists`, so a caller does not take a file it could not open for one that is not there.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return out;
        out.exists = true;
        out.error = {static_cast<int>(code), std::system_category()};
        return out;
    }
    out.exists = true;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        // A read that fails part-way leaves the earlier blocks in `bytes`, so a caller has to look
        // at `error` before using them.
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            out.error = LastError();
            return out;
        }
        // A successful read of zero bytes is the end of the file.
        if (got == 0) return out;
        out.bytes.append(buffer, got);
    }
}

class PlatformLock {
  public:
    // Polls for the lock until `wait` has passed, sleeping between tries. A `wait` of zero still
    // makes one try. The lock file is created when it is missing and is left in place afterwards.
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
            // Locks the single byte at offset 0. Windows lets a range beyond the end of a file be
            // locked, so the lock file can stay empty. LOCKFILE_FAIL_IMMEDIATELY keeps the call
            // from blocking, which leaves the deadline to this loop.
            if (LockFileEx(file_->get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                           0, &at)) {
                locked_ = true;
                return {};
            }
            const DWORD code = GetLastError();
            // These two codes mean that another handle holds the range. Anything else will not
            // pass by waiting, so it is returned at once.
            if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
                return {static_cast<int>(code), std::system_category()};
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::make_error_code(std::errc::device_or_resource_busy);
            }
            std::this_thread::sleep_for(pause);
            // The pauses run 1, 2, 4, 8, 16 and then 20 ms: a short hold is noticed quickly, and a
            // long one costs little work. The wait can overrun its deadline by about one pause.
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    // This body runs before `file_` is destroyed, so the handle is still open. The range must be
    // the one that was locked. `locked_` also keeps an object that never acquired anything from
    // reaching through a null `file_`.
    ~PlatformLock() {
        if (locked_) {
            OVERLAPPED at{};
            UnlockFileEx(file_->get(), 0, 1, 0, &at);
        }
    }

  private:
    std::unique_ptr<Handle> file_;
    bool locked_ = false;
};

// Writes the temporary file, flushes it, closes it and only then renames it over `file`. Until the
// rename the old file is untouched, and each failure after the temporary file's creation was tried
// goes through `fail`, which deletes it.
std::error_code WriteBytes(const fs::path& file, std::string_view bytes, const WriteFault& fault) {
    const fs::path temp = TempPathOf(file);
    auto fail = [&](std::error_code error) {
        DeleteFileW(temp.c_str());
        return error;
    };
    // Returns without `fail`, as this call has created nothing yet.
    if (auto error = Injected(fault, ShortlistWriteStep::CreateTemp)) return error;
    Handle out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    // LastError() is evaluated as the argument, so the code is read before DeleteFileW inside
    // `fail` can overwrite it.
    if (!out.valid()) return fail(LastError());
    const std::error_code writeFault = Injected(fault, ShortlistWriteStep::WriteTemp);
    // An injected write fault still writes the first half, as a program stopped in the middle
    // would: of 7 bytes, 3 are written.
    std::string_view rest = writeFault ? bytes.substr(0, bytes.size() / 2) : bytes;
    while (!rest.empty()) {
        DWORD wrote = 0;
        // WriteFile takes a 32-bit length, so a size_t is cut to at most 1 MiB before the cast.
        // 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 20));
        if (!WriteFile(out.get(), rest.data(), chunk, &wrote, nullptr)) {
            const std::error_code error = LastError();
            out.Close();
            return fail(error);
        }
        // Advances by what was really written, which may be less than was asked for.
        rest.remove_prefix(wrote);
    }
    if (writeFault) {
        out.Close();
        return fail(writeFault);
    }
    std::error_code error = Injected(fault, ShortlistWriteStep::FlushTemp);
    // The data has to be on the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete contents.
    if (!error && !FlushFileBuffers(out.get())) error = LastError();
    // Close stands first in the condition so that it runs even after an earlier error. The
    // temporary file was opened without sharing, so it could be neither renamed nor deleted while
    // this handle is open.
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
        // Only these two codes are tried again. Attempts 0 to 20 make 21 tries with 20 pauses of
        // 10 ms, so the rename gives up after roughly 200 ms.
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
    // `taken` tells MoveAside that another name is worth trying; with any other error it stops.
    taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    return {static_cast<int>(code), std::system_category()};
}

void Remove(const fs::path& path) {
    DeleteFileW(path.c_str());
}

#else  // POSIX

std::error_code LastError() {
    // errno has to be read before another system call or library function can change it.
    return {errno, std::system_category()};
}

// Owns one file descriptor and closes it on destruction; copying is off so that a number is not
// closed twice. A second close could hit an unrelated file that has since been given the same
// number.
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
        // Cleared even when close() fails: on Linux the descriptor is released all the same, so
        // trying again would be wrong.
        fd_ = -1;
        return closed;
    }

  private:
    int fd_;
};

FileBytes ReadBytes(const fs::path& path) {
    FileBytes out;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        // Only ENOENT counts as "no file". A denied permission, for one, gives `exists` with an
        // error, so the caller knows that something is there.
        if (errno == ENOENT) return out;
        out.exists = true;
        out.error = LastError();
        return out;
    }
    out.exists = true;
    struct stat info {};
    // The size is only a hint that saves reallocations. The loop below reads until read() returns
    // 0, so a file that is longer or shorter by then still comes out right.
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
class PlatformLock {
  public:
    std::error_code Acquire(const fs::path& path, std::chrono::milliseconds wait) {
        // O_NOFOLLOW makes the open fail when the lock's name is a symbolic link, and 0600 limits
        // a new lock file to its owner. The file is never deleted here: a program locking a fresh
        // file of that name would not exclude one that holds the old file.
        file_ = std::make_unique<Descriptor>(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file_->valid()) return LastError();
        const auto deadline = std::chrono::steady_clock::now() + wait;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (::flock(file_->get(), LOCK_EX | LOCK_NB) == 0) return {};
            if (errno == EINTR) continue;
            // EWOULDBLOCK is the one answer that means "held by someone else"; other errors end
            // the wait.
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

// write() may take fewer bytes than it is given, so the loop goes on with the rest: of 10 bytes
// with 4 written, 6 remain. On an error, part of the text may already be in the file.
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

std::error_code WriteBytes(const fs::path& file, std::string_view bytes, const WriteFault& fault) {
    // One name is enough: only the holder of the lock writes it, so any file
    // already there was left by a program that stopped half-way.
    const fs::path temp = TempPathOf(file);
    auto fail = [&](std::error_code error) {
        ::unlink(temp.c_str());
        return error;
    };
    // Nothing has been created by this call yet, so there is nothing for `fail` to remove.
    if (auto error = Injected(fault, ShortlistWriteStep::CreateTemp)) return error;
    Descriptor out(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.valid()) return fail(LastError());
    const std::error_code writeFault = Injected(fault, ShortlistWriteStep::WriteTemp);
    std::error_code error =
        WriteAll(out.get(), writeFault ? bytes.substr(0, bytes.size() / 2) : bytes);
    // From here each step runs only if `error` is still empty, so the first failure is the one
    // reported. Close is the exception: it runs in any case, and its own error counts only when
    // there was none before.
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
    // A bare file name has an empty parent path, which open() would refuse; its folder is the
    // current one.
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
        // For a moment the file has both names. If the old one cannot be removed, the new one is
        // taken away again, so a failed move leaves the file where it was.
        if (::unlink(from.c_str()) == 0) return {};
        const std::error_code error = LastError();
        ::unlink(to.c_str());
        return error;
    }
    if (errno == EEXIST) {
        taken = true;
        return LastError();
    }
    // link() failed for a reason other than a taken name, for instance a file system without hard
    // links. lstat() does not follow links, so even a dangling symbolic link counts as taken.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        taken = true;
        return std::make_error_code(std::errc::file_exists);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    return {};
}

void Remove(const fs::path& path) {
    ::unlink(path.c_str());
}

#endif

}  // namespace

// The header's names over each system's own code above.

FileBytes ReadFileBytes(const fs::path& path) {
    return ReadBytes(path);
}

// Keeps PlatformLock, and with it the system headers, out of the class in the header.
struct FileLock::Held {
    PlatformLock lock;
};

FileLock::FileLock() = default;
// Defined here, where Held is complete: the unique_ptr cannot destroy it from the header's forward
// declaration.
FileLock::~FileLock() = default;

// A second call drops the old Held first, so a lock already held is released before the new wait
// begins. After a failure the object holds no lock.
std::error_code FileLock::Acquire(const fs::path& path, std::chrono::milliseconds wait) {
    held_ = std::make_unique<Held>();
    return held_->lock.Acquire(path, wait);
}

std::error_code WriteAtomically(const fs::path& file, std::string_view bytes,
                                const WriteFault& fault) {
    return WriteBytes(file, bytes, fault);
}

std::error_code WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    return WriteBytes(file, bytes, WriteFault{});
}

void RemoveQuietly(const fs::path& path) {
    Remove(path);
}

// Tries names until a free one is found. "shortlist.json" first becomes
// "shortlist.unreadable-20240501-093000-250.json", then the same with "-2" after the stamp, up to
// "-100". `movedTo` is set only on success, and when all 100 names are taken the result is
// file_exists.
std::error_code MoveAside(const fs::path& file, KeptTime now, fs::path& movedTo,
                          const WriteFault& fault) {
    if (auto error = Injected(fault, ShortlistWriteStep::MoveAside)) return error;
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
            movedTo = to;
            return {};
        }
        if (!taken) return error;
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code EnsureFolder(const fs::path& folder) {
    // The parent of a bare file name is empty, meaning the current folder, so there is nothing to
    // create.
    if (folder.empty()) return {};
    std::error_code error;
    // True only when the folder was made by this call; a folder that already existed keeps the
    // permissions it has.
    const bool created = fs::create_directories(folder, error);
#ifndef _WIN32
    // Private, as the user's data folder should be.
    if (created) fs::permissions(folder, fs::perms::owner_all, error);
#else
    (void)created;
#endif
    return error;
}

std::optional<fs::path> UnixShortlistPath(const char* xdgDataHome, const char* home) {
    fs::path data;
    // An empty string is not an absolute path, so an empty variable falls through just as an unset
    // one does.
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
    if (home == nullptr || *home == '\0') {
        // No HOME (a service, a bare environment): the account's own folder.
        if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
    }
    return UnixShortlistPath(std::getenv("XDG_DATA_HOME"), home);
#endif
}

// Looks at the system's own codes first, then at the portable condition. The lock's timeout comes
// from make_error_code, in the generic category, so it passes by the system codes and becomes Busy
// near the end. What matches nothing is WriteFailed.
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

}  // namespace ludrin
