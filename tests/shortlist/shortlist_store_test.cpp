// SPDX-License-Identifier: MIT
// The shortlist file: where it lives, saving every change, files that do not
// read, writes that fail, a program stopped half-way and two programs at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "shortlist/shortlist_store.h"
#include "tests/support/shortlist_files.h"

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

namespace ludrin {
namespace {

namespace fs = std::filesystem;
using namespace testing_shortlist;

std::string PathText(const fs::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    std::string out;
    for (wchar_t c : wide) out.push_back(static_cast<char>(c));  // the test folders are ASCII
    return out;
#else
    return path.native();
#endif
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

#ifndef _WIN32
TEST(ShortlistPath, XdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> path;
    };
    const Case cases[] = {
        {"/data", "/home/u", fs::path("/data/ludrin2/shortlist.json")},
        {nullptr, "/home/u", fs::path("/home/u/.local/share/ludrin2/shortlist.json")},
        {"", "/home/u", fs::path("/home/u/.local/share/ludrin2/shortlist.json")},
        {"data", "/home/u", fs::path("/home/u/.local/share/ludrin2/shortlist.json")},
        {nullptr, "home", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UnixShortlistPath(c.xdg, c.home), c.path);
    }
}
#else
TEST(ShortlistPath, AppData) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(DefaultShortlistPath(), fs::path(appData) / L"ludrin2" / L"shortlist.json");
}
#endif

class ShortlistStoreTest : public ::testing::Test {
  protected:
    // The program's folder does not exist until the first save.
    fs::path Folder() const { return temp_.path() / "ludrin2"; }
    fs::path File() const { return Folder() / "shortlist.json"; }

    // The file holding entries [0, count), saved by the program itself.
    std::string Seed(int count) {
        ShortlistStore file(File());
        for (int n = 0; n < count; ++n) EXPECT_TRUE(file.Apply(KeepChange{NumberedEntry(n)}).ok());
        return ReadBytes(File());
    }

    // What a program starting now would read.
    Shortlist Reread() const {
        ShortlistStore file(File());
        const ShortlistOutcome outcome = file.Load();
        EXPECT_TRUE(outcome.ok()) << (outcome.unreadable ? outcome.unreadable->message : "");
        return file.List();
    }

    TempFolder temp_;
};

TEST_F(ShortlistStoreTest, NoFileIsAnEmptyListAndReadingCreatesNothing) {
    ShortlistStore file(File());
    EXPECT_TRUE(file.Load().ok());
    EXPECT_TRUE(file.List().empty());
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(ShortlistStoreTest, SavesEveryChange) {
    ShortlistStore file(File());
    ASSERT_TRUE(file.Load().ok());
    const ShortlistKey b1 = NumberedKey(1);
    for (const ShortlistChange& change : std::vector<ShortlistChange>{
             KeepChange{NumberedEntry(1)}, KeepChange{NumberedEntry(2)}, NoteChange{b1, "長男に"},
             UsedChange{b1, true}, RemoveChange{NumberedKey(2)}, KeepChange{NumberedEntry(3)}}) {
        const ShortlistOutcome outcome = file.Apply(change);
        ASSERT_TRUE(outcome.ok()) << outcome.unsaved->message;
        EXPECT_EQ(file.UnsavedChanges(), 0u);
        // On disk at once, as it shows.
        EXPECT_EQ(Reread(), file.List());
    }
    ASSERT_EQ(file.List().size(), 2u);
    EXPECT_EQ(file.List().Find(b1)->note, "長男に");
    EXPECT_TRUE(file.List().Find(b1)->used);
    EXPECT_EQ(FilesIn(Folder()),
              (std::vector<std::string>{"shortlist.json", "shortlist.json.lock"}));
}

TEST_F(ShortlistStoreTest, KeepingAKeptNameDoesNotAddItTwice) {
    Seed(2);
    ShortlistStore file(File());
    ASSERT_TRUE(file.Load().ok());
    ShortlistEntry again = NumberedEntry(1);
    again.note = "again";
    EXPECT_TRUE(file.Apply(KeepChange{again}).ok());
    EXPECT_EQ(file.List(), NumberedList(0, 2));
    EXPECT_EQ(Reread(), NumberedList(0, 2));
}

// A file that does not read wholly is renamed aside with a timestamp, never
// written over; the user is told where it went, and the entries that read
// are kept and saved in a new file.
TEST_F(ShortlistStoreTest, UnreadableFileIsMovedAsideAndWhatReadIsKept) {
    const std::string good = ShortlistToJson(NumberedList(0, 3));
    // The good file's text with one part replaced.
    auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Cut inside the second entry: one entry line after the format's line.
    const std::string cut = good.substr(0, good.find('\n', good.find('\n') + 1) + 20);
    struct Case {
        const char* what;
        std::string text;
        ShortlistProblem problem;
        Shortlist kept;
    };
    const Case cases[] = {
        {"cut short", cut, ShortlistProblem::BrokenJson, NumberedList(0, 1)},
        {"not JSON", "\x01" + good, ShortlistProblem::BrokenJson, {}},
        {"newer version",
         edited("\"version\": 1", "\"version\": 2"),
         ShortlistProblem::NewerVersion,
         {}},
        // These spoil the first entry; the others read.
        {"wrong types", edited("\"used\":false", "\"used\":0"), ShortlistProblem::WrongTypes,
         NumberedList(1, 3)},
        {"name not at its address",
         edited("\"page\":0,\"cell\":\"A1\"", "\"page\":1,\"cell\":\"A1\""),
         ShortlistProblem::NameMismatch, NumberedList(1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        WriteBytes(File(), c.text);

        ShortlistStore file(File());
        const ShortlistOutcome outcome = file.Load();
        ASSERT_TRUE(outcome.unreadable);
        EXPECT_FALSE(outcome.unsaved);
        const ShortlistNotice& notice = *outcome.unreadable;
        EXPECT_EQ(notice.problem, c.problem);
        const Shortlist& kept = c.kept;
        EXPECT_EQ(notice.entriesRead, kept.size());
        EXPECT_EQ(file.List(), kept);

        // Renamed aside beside it, as it was, and the message says where.
        EXPECT_EQ(notice.movedTo.parent_path(), Folder());
        EXPECT_TRUE(
            std::regex_match(notice.movedTo.filename().string(),
                             std::regex(R"(shortlist\.unreadable-\d{8}-\d{6}-\d{3}\.json)")))
            << notice.movedTo;
        EXPECT_EQ(ReadBytes(notice.movedTo), c.text);
        EXPECT_TRUE(Contains(notice.message, PathText(notice.movedTo))) << notice.message;

        // What read is in a good file now, and the next change goes on top.
        EXPECT_EQ(Reread(), kept);
        EXPECT_TRUE(file.Apply(KeepChange{NumberedEntry(5)}).ok());
        EXPECT_EQ(Reread().size(), kept.size() + 1);
        EXPECT_EQ(ReadBytes(notice.movedTo), c.text);
    }
}

TEST_F(ShortlistStoreTest, FilesMovedAsideInTheSameMillisecondKeepTheirOwnNames) {
    ShortlistStoreOptions options;
    options.now = [] { return KeptTime(std::chrono::milliseconds(1714555800250)); };
    const std::vector<std::string> texts = {"{", "{\"format\"", "[1,"};
    std::vector<std::string> moved;
    for (const std::string& text : texts) {
        WriteBytes(File(), text);
        ShortlistStore file(File(), options);
        const ShortlistOutcome outcome = file.Load();
        ASSERT_TRUE(outcome.unreadable);
        moved.push_back(outcome.unreadable->movedTo.filename().string());
        EXPECT_EQ(ReadBytes(outcome.unreadable->movedTo), text);
    }
    EXPECT_EQ(moved, (std::vector<std::string>{"shortlist.unreadable-20240501-093000-250.json",
                                               "shortlist.unreadable-20240501-093000-250-2.json",
                                               "shortlist.unreadable-20240501-093000-250-3.json"}));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ReadBytes(Folder() / moved[i]), texts[i]);
}

// When the unreadable file cannot be renamed, it stays as it is, and no
// change is written over it.
TEST_F(ShortlistStoreTest, UnreadableFileThatCannotBeMovedIsNotWrittenOver) {
    const std::string broken = ShortlistToJson(NumberedList(0, 2)) + "}";
    WriteBytes(File(), broken);
    ShortlistStoreOptions options;
    options.fault = [](ShortlistWriteStep step) {
        return step == ShortlistWriteStep::MoveAside
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code{};
    };
    ShortlistStore file(File(), options);
    ShortlistOutcome outcome = file.Load();
    ASSERT_TRUE(outcome.unreadable);
    EXPECT_TRUE(outcome.unreadable->movedTo.empty());
    EXPECT_TRUE(Contains(outcome.unreadable->message, PathText(File())));

    outcome = file.Apply(KeepChange{NumberedEntry(7)});
    ASSERT_TRUE(outcome.unsaved);
    EXPECT_EQ(outcome.unsaved->problem, ShortlistProblem::UnreadableKept);
    EXPECT_EQ(file.UnsavedChanges(), 1u);
    EXPECT_NE(file.List().Find(NumberedKey(7)), nullptr);
    EXPECT_EQ(ReadBytes(File()), broken);
}

// A write that fails leaves the old file as it was and no temporary file;
// the change stays in memory and is saved with the next change once writing
// works again.
TEST_F(ShortlistStoreTest, FailedWriteKeepsTheOldFileAndTheChange) {
    using S = ShortlistWriteStep;
    using P = ShortlistProblem;
    struct Case {
        S step;
        std::errc error;
        P problem;
    };
    const Case cases[] = {
        {S::CreateTemp, std::errc::read_only_file_system, P::ReadOnly},
        {S::CreateTemp, std::errc::permission_denied, P::AccessDenied},
        {S::WriteTemp, std::errc::no_space_on_device, P::DiskFull},  // after half the bytes
        {S::FlushTemp, std::errc::no_space_on_device, P::DiskFull},
        {S::FlushTemp, std::errc::io_error, P::WriteFailed},
        {S::Replace, std::errc::permission_denied, P::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " +
                     std::make_error_code(c.error).message());
        fs::remove_all(Folder());
        const std::string before = Seed(2);

        bool failing = true;
        ShortlistStoreOptions options;
        options.fault = [&](ShortlistWriteStep step) {
            return failing && step == c.step ? std::make_error_code(c.error) : std::error_code{};
        };
        ShortlistStore file(File(), options);
        ASSERT_TRUE(file.Load().ok());
        ShortlistOutcome outcome = file.Apply(KeepChange{NumberedEntry(2)});
        ASSERT_TRUE(outcome.unsaved);
        EXPECT_EQ(outcome.unsaved->problem, c.problem);
        EXPECT_TRUE(Contains(outcome.unsaved->message, PathText(File())));
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_EQ(FilesIn(Folder()),
                  (std::vector<std::string>{"shortlist.json", "shortlist.json.lock"}));
        EXPECT_EQ(file.List(), NumberedList(0, 3));

        // Still failing: both changes wait.
        outcome = file.Apply(NoteChange{NumberedKey(2), "n"});
        EXPECT_TRUE(outcome.unsaved);
        EXPECT_EQ(file.UnsavedChanges(), 2u);
        EXPECT_EQ(ReadBytes(File()), before);

        failing = false;
        EXPECT_TRUE(file.Sync().ok());
        EXPECT_EQ(file.UnsavedChanges(), 0u);
        const Shortlist saved = Reread();
        EXPECT_EQ(saved, file.List());
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_EQ(saved.Find(NumberedKey(2))->note, "n");
    }
}

// Once the new file is in place, the change is saved, whatever happens
// after.
TEST_F(ShortlistStoreTest, FolderFlushFailingAfterTheRenameStillSaves) {
    Seed(1);
    ShortlistStoreOptions options;
    options.fault = [](ShortlistWriteStep step) {
        return step == ShortlistWriteStep::FlushFolder ? std::make_error_code(std::errc::io_error)
                                                       : std::error_code{};
    };
    ShortlistStore file(File(), options);
    EXPECT_TRUE(file.Apply(KeepChange{NumberedEntry(1)}).ok());
    EXPECT_EQ(file.UnsavedChanges(), 0u);
    EXPECT_EQ(Reread(), NumberedList(0, 2));
}

#ifndef _WIN32
// The program stops dead at each step of a save: the file is the old list
// before the rename and the new one after, and never anything else. (Forked:
// the child works in this test's folder.)
TEST_F(ShortlistStoreTest, StoppedAtAnyStepLeavesTheOldOrTheNewList) {
    GTEST_FLAG_SET(death_test_style, "fast");
    using S = ShortlistWriteStep;
    for (const S stop : {S::CreateTemp, S::WriteTemp, S::FlushTemp, S::Replace, S::FlushFolder}) {
        SCOPED_TRACE(static_cast<int>(stop));
        fs::remove_all(Folder());
        Seed(3);
        EXPECT_EXIT(
            {
                ShortlistStoreOptions options;
                options.fault = [stop](ShortlistWriteStep step) {
                    if (step == stop) std::_Exit(3);
                    return std::error_code{};
                };
                ShortlistStore file(File(), options);
                file.Apply(KeepChange{NumberedEntry(3)});
            },
            ::testing::ExitedWithCode(3), "");
        EXPECT_EQ(Reread(), NumberedList(0, stop == S::FlushFolder ? 4 : 3));
        // A temporary file left behind is cleared by the next program.
        ShortlistStore next(File());
        EXPECT_TRUE(next.Apply(KeepChange{NumberedEntry(4)}).ok());
        EXPECT_EQ(FilesIn(Folder()),
                  (std::vector<std::string>{"shortlist.json", "shortlist.json.lock"}));
    }
}
#endif

// Two programs at once, played by threads: left out where threads are
// unreliable (tests/support/thread_rule.h).
class ShortlistStoreThreaded : public ShortlistStoreTest {};

// Two programs (here two threads, each with its own handles) change the
// same file at once: every keep, note and removal of both lands.
TEST_F(ShortlistStoreThreaded, TwoWritersAtOnceKeepEachOthersChanges) {
    constexpr int kEach = 25;
    Seed(kEach);  // entries [0, 40) for the second writer to remove
    auto writer = [this](std::function<ShortlistChange(int)> change) {
        ShortlistStore file(File());
        bool ok = file.Load().ok();
        for (int i = 0; i < kEach; ++i) ok = file.Apply(change(i)).ok() && ok;
        return ok;
    };
    auto keeps = std::async(std::launch::async, writer, [](int i) -> ShortlistChange {
        return KeepChange{NumberedEntry(100 + i)};
    });
    auto removes = std::async(std::launch::async, writer, [](int i) -> ShortlistChange {
        return i % 2 == 0 ? ShortlistChange(RemoveChange{NumberedKey(i)})
                          : ShortlistChange(NoteChange{NumberedKey(i), "odd"});
    });
    auto moreKeeps = std::async(std::launch::async, writer, [](int i) -> ShortlistChange {
        return KeepChange{NumberedEntry(200 + i)};
    });
    EXPECT_TRUE(keeps.get());
    EXPECT_TRUE(removes.get());
    EXPECT_TRUE(moreKeeps.get());

    const Shortlist saved = Reread();
    EXPECT_EQ(saved.size(), static_cast<std::size_t>(kEach / 2 + 2 * kEach));
    for (int i = 0; i < kEach; ++i) {
        const ShortlistEntry* kept = saved.Find(NumberedKey(i));
        if (i % 2 == 0) {
            EXPECT_EQ(kept, nullptr) << i;
        } else {
            ASSERT_NE(kept, nullptr) << i;
            EXPECT_EQ(kept->note, "odd");
        }
        EXPECT_NE(saved.Find(NumberedKey(100 + i)), nullptr) << i;
        EXPECT_NE(saved.Find(NumberedKey(200 + i)), nullptr) << i;
    }
}

// A writer that cannot get the lock in time gives up with a message instead
// of hanging, and saves once the other is done.
TEST_F(ShortlistStoreThreaded, WriterThatCannotGetTheLockKeepsItsChange) {
    Seed(1);
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    ShortlistStoreOptions slow;
    slow.fault = [&holding, released](ShortlistWriteStep step) {
        if (step == ShortlistWriteStep::CreateTemp) {
            holding.set_value();
            released.wait();
        }
        return std::error_code{};
    };
    auto first = std::async(std::launch::async, [&] {
        ShortlistStore file(File(), slow);
        return file.Apply(KeepChange{NumberedEntry(1)}).ok();
    });
    ShortlistStoreOptions impatient;
    impatient.lockWait = std::chrono::milliseconds(50);
    ShortlistStore second(File(), impatient);
    {
        // Lets the first writer finish, whatever happens in here.
        struct Releaser {
            std::promise<void>& release;
            ~Releaser() { release.set_value(); }
        } releaser{release};
        holding.get_future().wait();
        const ShortlistOutcome outcome = second.Apply(KeepChange{NumberedEntry(2)});
        ASSERT_TRUE(outcome.unsaved);
        EXPECT_EQ(outcome.unsaved->problem, ShortlistProblem::Busy);
        EXPECT_EQ(second.UnsavedChanges(), 1u);
    }
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.Sync().ok());
    EXPECT_EQ(Reread().size(), 3u);
}

#ifndef _WIN32

// In a folder that cannot be written to, the file still reads; a change is
// kept in memory with a message, and nothing on disk changes, not even an
// unreadable file. `readOnly` is the problem the system reports there.
std::vector<std::string> ReadOnlyScenario(const fs::path& folder,
                                          const std::function<void()>& makeReadOnly,
                                          ShortlistProblem readOnly) {
    std::vector<std::string> failures;
    auto check = [&failures](bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    };
    const fs::path good = folder / "shortlist.json";
    const fs::path broken = folder / "broken.json";
    {
        ShortlistStore file(good);
        for (int n = 0; n < 2; ++n) file.Apply(KeepChange{NumberedEntry(n)});
    }
    std::ofstream(broken) << "{";
    const std::string before = ReadBytes(good);
    const std::vector<std::string> files = FilesIn(folder);
    makeReadOnly();

    ShortlistStore file(good);
    check(file.Load().ok() && file.List() == NumberedList(0, 2), "the file reads");
    const ShortlistOutcome outcome = file.Apply(KeepChange{NumberedEntry(2)});
    check(outcome.unsaved && outcome.unsaved->problem == readOnly,
          "the change is not saved, for the right reason");
    check(outcome.unsaved && Contains(outcome.unsaved->message, good.string()),
          "the message names the file");
    check(file.List() == NumberedList(0, 3) && file.UnsavedChanges() == 1,
          "the change is kept in memory");
    check(ReadBytes(good) == before, "the file is as it was");

    ShortlistStore unreadable(broken);
    const ShortlistOutcome read = unreadable.Load();
    check(read.unreadable && read.unreadable->movedTo.empty() &&
              Contains(read.unreadable->message, broken.string()),
          "an unreadable file is reported where it stays");
    check(ReadBytes(broken) == "{" && FilesIn(folder) == files, "nothing moved or added");
    return failures;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

#ifdef __linux__
// Runs `body` in a child with a mount namespace of its own and a tmpfs of
// `size` at `folder`, so the tmpfs is gone with the child. Exit code 77 when
// the system does not allow it.
ChildResult InPrivateTmpfs(const fs::path& folder, const char* size,
                           const std::function<std::vector<std::string>()>& body) {
    return RunInChild([&]() -> int {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("ludrin-test", folder.c_str(), "tmpfs", 0, size) != 0) {
            return 77;
        }
        const std::vector<std::string> failures = body();
        std::fputs(Joined(failures).c_str(), stderr);
        return failures.empty() ? 0 : 1;
    });
}
#endif

TEST_F(ShortlistStoreTest, ReadOnlyFolder) {
    const fs::path folder = temp_.path() / "ro";
    fs::create_directory(folder);
    if (::geteuid() != 0) {
        const std::vector<std::string> failures = ReadOnlyScenario(
            folder, [&] { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
            ShortlistProblem::AccessDenied);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_TRUE(failures.empty()) << Joined(failures);
        return;
    }
#ifdef __linux__
    // Root writes through any mode: a read-only mount it is.
    const ChildResult child = InPrivateTmpfs(folder, "size=1m", [&] {
        return ReadOnlyScenario(
            folder,
            [&] {
                ::mount("ludrin-test", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m");
            },
            ShortlistProblem::ReadOnly);
    });
    if (child.exitCode == 77) GTEST_SKIP() << "no private mounts here";
    EXPECT_EQ(child.exitCode, 0) << child.output;
#else
    GTEST_SKIP() << "root, and no private mounts on this system";
#endif
}

#ifdef __linux__
// A real full disk: a small tmpfs filled up, then freed.
TEST_F(ShortlistStoreTest, FullDisk) {
    const fs::path folder = temp_.path() / "full";
    fs::create_directory(folder);
    const ChildResult child = InPrivateTmpfs(folder, "size=256k", [&] {
        std::vector<std::string> failures;
        auto check = [&failures](bool ok, const std::string& what) {
            if (!ok) failures.push_back(what);
        };
        const fs::path good = folder / "shortlist.json";
        ShortlistStore file(good);
        for (int n = 0; n < 20; ++n) file.Apply(KeepChange{NumberedEntry(n)});
        const std::string before = ReadBytes(good);
        {
            std::ofstream filler(folder / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size()) && filler.flush()) {
            }
        }
        const ShortlistOutcome outcome = file.Apply(KeepChange{NumberedEntry(20)});
        check(outcome.unsaved && outcome.unsaved->problem == ShortlistProblem::DiskFull,
              "a full disk is told as such");
        check(ReadBytes(good) == before, "the file is as it was");
        check(!fs::exists(folder / "shortlist.json.tmp"), "no temporary file is left");
        check(file.List() == NumberedList(0, 21), "the change is kept in memory");

        fs::remove(folder / "filler");
        check(file.Sync().ok() && file.UnsavedChanges() == 0, "saved once there is room");
        ShortlistStore reread(good);
        check(reread.Load().ok() && reread.List() == NumberedList(0, 21), "and reads back");
        return failures;
    });
    if (child.exitCode == 77) GTEST_SKIP() << "no private mounts here";
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
#endif

#endif  // !_WIN32

// An export is written the way the shortlist is: whole, over the old file,
// with nothing left beside it.
TEST(WriteFileAtomically, ReplacesWholeAndLeavesNothingBeside) {
    TempFolder folder;
    const fs::path file = folder.path() / "names.csv";
    EXPECT_FALSE(WriteFileAtomically(file, "old"));
    EXPECT_FALSE(WriteFileAtomically(file, "new, longer"));
    EXPECT_EQ(ReadBytes(file), "new, longer");
    int files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1);
    // A folder that is not there is an error, not a crash or a stray file.
    EXPECT_TRUE(WriteFileAtomically(folder.path() / "missing" / "names.csv", "x"));
}

}  // namespace
}  // namespace ludrin
