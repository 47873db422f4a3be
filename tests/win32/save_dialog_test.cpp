// SPDX-License-Identifier: MIT
// The shortlist window's export through the system's own save dialog, driven
// by real input: keys and clicks go in through SendInput, as a user's do, and
// the file the dialog names is read back. The dialog runs modally on the test
// thread; a second thread waits for it and types into it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/error.h"
#include "shortlist/shortlist_store.h"
#include "tests/support/thread_rule.h"
#include "ui/core/copy_text.h"
#include "ui/core/form_description.h"
#include "ui/core/page_commands.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/shortlist_window.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(120);

std::wstring W(std::u16string_view text) {
    return ToWide(text);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    // Across threads: WM_GETTEXT, which the dialog's thread answers.
    wchar_t text[1024] = {};
    SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files in a folder but the shortlist's own (the list and its lock).
std::vector<std::filesystem::path> ExportsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path name = entry.path().filename();
        if (name.wstring().rfind(L"shortlist.json", 0) != 0) files.push_back(name);
    }
    return files;
}

// --- Real input ----------------------------------------------------------------------------------

void SendKeys(std::vector<INPUT> inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size())
        std::fprintf(stderr, "SendInput took %u of %zu\n", sent, inputs.size());
}

INPUT VirtualKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

void PressKey(WORD vk, WORD modifier = 0) {
    std::vector<INPUT> inputs;
    if (modifier) inputs.push_back(VirtualKey(modifier, false));
    inputs.push_back(VirtualKey(vk, false));
    inputs.push_back(VirtualKey(vk, true));
    if (modifier) inputs.push_back(VirtualKey(modifier, true));
    SendKeys(std::move(inputs));
}

// Characters as a keyboard's input method gives them, whatever the layout.
void TypeText(std::wstring_view text) {
    std::vector<INPUT> inputs;
    for (wchar_t ch : text) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = ch;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    SendKeys(std::move(inputs));
}

// --- The dialog, seen from the driving thread ----------------------------------------------------

struct DialogSearch {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK FindOwnedDialog(HWND hwnd, LPARAM p) {
    auto* search = reinterpret_cast<DialogSearch*>(p);
    if (GetWindow(hwnd, GW_OWNER) == search->owner && IsWindowVisible(hwnd) &&
        ClassOf(hwnd) == L"#32770") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindEdit(HWND hwnd, LPARAM p) {
    if (ClassOf(hwnd) != L"Edit") return TRUE;
    *reinterpret_cast<HWND*>(p) = hwnd;
    return FALSE;
}

// The file-name box: the edit inside the combo box of the newer layout
// (nested deeper in some versions), else the plain edit.
HWND FileNameBox(HWND dialog) {
    HWND edit = nullptr;
    if (HWND combo = GetDlgItem(dialog, cmb13)) {
        EnumChildWindows(combo, FindEdit, reinterpret_cast<LPARAM>(&edit));
    }
    return edit ? edit : GetDlgItem(dialog, edt1);
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// What the driver saw of the dialog before it acted.
struct SeenDialog {
    std::wstring title, fileName;
    int filter = -1;
};

// Waits for the save dialog the owner opens, reads it, lets `act` drive it,
// and waits for it to close. Gives up (and cancels the dialog) after
// kPatience, so a broken case fails rather than hangs.
class DialogDriver {
  public:
    using Act = std::function<void(HWND dialog, HWND fileName)>;

    DialogDriver(HWND owner, Act act)
        : owner_(owner), act_(std::move(act)), thread_([this] { Run(); }) {}
    ~DialogDriver() {
        if (thread_.joinable()) thread_.join();
    }

    bool Done() const { return done_; }
    void Join() { thread_.join(); }
    const std::string& Failure() const { return failure_; }
    const SeenDialog& Seen() const { return seen_; }

  private:
    void Run() {
        const auto deadline = Clock::now() + kPatience;
        DialogSearch search{owner_};
        while (!search.found && Clock::now() < deadline) {
            EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
            if (!search.found) Sleep(20);
        }
        const HWND dialog = search.found;
        if (!dialog) {
            Finish("no save dialog owned by the shortlist window appeared");
            return;
        }
        const HWND fileName = FileNameBox(dialog);
        // Ready for the user: in front, the file-name box holding the keys.
        while (Clock::now() < deadline &&
               !(GetForegroundWindow() == dialog && fileName && FocusOf(dialog) == fileName)) {
            Sleep(20);
        }
        if (!fileName || FocusOf(dialog) != fileName) {
            const HWND focus = FocusOf(dialog);
            Finish("the dialog's file-name box never took the keyboard: box " +
                   std::to_string(reinterpret_cast<std::uintptr_t>(fileName)) + ", in front " +
                   std::to_string(GetForegroundWindow() == dialog) + ", focus id " +
                   std::to_string(focus ? GetDlgCtrlID(focus) : -1) + " parent id " +
                   std::to_string(focus ? GetDlgCtrlID(GetParent(focus)) : -1));
            Cancel(dialog);
            return;
        }
        seen_.title = TextOf(dialog);
        seen_.fileName = TextOf(fileName);
        DWORD_PTR filter = static_cast<DWORD_PTR>(-1);
        SendMessageTimeoutW(GetDlgItem(dialog, cmb1), CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &filter);
        seen_.filter = static_cast<int>(filter);
        act_(dialog, fileName);
        while (IsWindow(dialog) && Clock::now() < deadline) Sleep(20);
        if (IsWindow(dialog)) {
            Finish("the dialog stayed open");
            Cancel(dialog);
            return;
        }
        Finish("");
    }
    void Cancel(HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        const auto deadline = Clock::now() + kPatience;
        while (IsWindow(dialog) && Clock::now() < deadline) Sleep(20);
    }
    void Finish(std::string failure) {
        failure_ = std::move(failure);
        done_ = true;
    }

    HWND owner_;
    Act act_;
    std::string failure_;
    SeenDialog seen_;
    std::atomic<bool> done_ = false;
    std::thread thread_;  // last: it starts at once and uses the members above
};

// Types into the file-name box and waits until the box holds it all, so
// what comes next reaches a dialog that has taken the name.
void TypeName(HWND fileName, const std::wstring& name) {
    SendMessageW(fileName, EM_SETSEL, 0, -1);
    TypeText(name);
    const auto deadline = Clock::now() + kPatience;
    while (TextOf(fileName) != name && Clock::now() < deadline) Sleep(20);
}

// --- The window ----------------------------------------------------------------------------------

class SaveDialogThreaded : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        folder = std::filesystem::path(base) /
                 (L"ludrin-save-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter));
        std::filesystem::create_directories(folder);
        file = std::make_unique<ShortlistStore>(folder / "shortlist.json");
        presenter = std::make_unique<ShortlistPresenter>(*file);
        ASSERT_FALSE(presenter->Load());
        // Four names of page 12 to export.
        ASSERT_FALSE(presenter->Keep(ShownPage{12, Gender::Male}, CellRange{0, 0, 1, 1}));
        ASSERT_EQ(presenter->RowCount(), 4u);
        try {
            window = std::make_unique<ShortlistWindow>(
                GetModuleHandleW(nullptr), nullptr, kMainForm, *presenter,
                [](const ShortlistEntry&) {},
                [this](HWND, const std::wstring& text) { warnings.push_back(text); });
        } catch (const Error& e) {
            FAIL() << "the shortlist window: "
                   << std::string(e.Message().begin(), e.Message().end());
        }
        window->Show();
        const auto deadline = Clock::now() + kPatience;
        while (GetForegroundWindow() != window->Hwnd() && Clock::now() < deadline) {
            Pump();
            Sleep(20);
        }
        ASSERT_EQ(GetForegroundWindow(), window->Hwnd()) << "the shortlist window is not in front";
        Pump();
    }

    void TearDown() override {
        window.reset();
        Pump();
        presenter.reset();
        file.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (window && window->PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Alt+E on the shortlist window, as the user presses it, then the dialog
    // driven by `act` until it is gone and the export has run.
    void ExportBy(DialogDriver::Act act) {
        DialogDriver driver(window->Hwnd(), std::move(act));
        PressKey('E', VK_MENU);
        const auto deadline = Clock::now() + 2 * kPatience;
        while (!driver.Done() && Clock::now() < deadline) {
            Pump();  // the dialog's modal loop runs inside this
            Sleep(10);
        }
        driver.Join();
        Pump();
        EXPECT_EQ(driver.Failure(), "");
        seen = driver.Seen();
    }

    std::filesystem::path folder;
    std::unique_ptr<ShortlistStore> file;
    std::unique_ptr<ShortlistPresenter> presenter;
    std::unique_ptr<ShortlistWindow> window;
    std::vector<std::wstring> warnings;
    SeenDialog seen;
};

// The dialog as it opens: titled, the list's name with the first format's
// ending offered, that format chosen in its list.
void ExpectFirstOffer(const SeenDialog& seen) {
    EXPECT_EQ(seen.title, L"\u30A8\u30AF\u30B9\u30DD\u30FC\u30C8");
    EXPECT_EQ(seen.fileName, W(kShortlistTitle) + L"." + W(kExportChoices[0].suffix));
    EXPECT_EQ(seen.filter, 0);
}

struct SaveCase {
    const char* name;
    const wchar_t* typed;    // into the file-name box
    const wchar_t* written;  // the file that appears
    ExportFormat format;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveDialogSavesThreaded : public SaveDialogThreaded,
                                public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveDialogSavesThreaded, WriteTheFormatTheEndingChooses) {
    const SaveCase& c = GetParam();
    ExportBy([&](HWND, HWND fileName) {
        TypeName(fileName, (folder / c.typed).wstring());
        PressKey(VK_RETURN);
    });
    ExpectFirstOffer(seen);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(ExportsIn(folder), std::vector<std::filesystem::path>{c.written});
    EXPECT_EQ(ReadFile(folder / c.written), presenter->ExportText(c.format, true));
}

// The list offers tab-separated first; an ending of another format wins.
INSTANTIATE_TEST_SUITE_P(
    ByEnding, SaveDialogSavesThreaded,
    ::testing::Values(
        SaveCase{"Csv", L"names.csv", L"names.csv", ExportFormat::Csv},
        SaveCase{"MarkdownInCapitals", L"NAMES.MD", L"NAMES.MD", ExportFormat::Markdown},
        SaveCase{"JapaneseName", L"\u540D\u524D.json", L"\u540D\u524D.json", ExportFormat::Json},
        SaveCase{"NoEndingTakesTheListed", L"names", L"names.tsv", ExportFormat::Tsv}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(SaveDialogThreaded, EscapeWritesNothing) {
    ExportBy([&](HWND, HWND fileName) {
        TypeName(fileName, (folder / L"names.csv").wstring());
        PressKey(VK_ESCAPE);
    });
    ExpectFirstOffer(seen);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(ExportsIn(folder).empty());
}

// The Cancel button pressed from the keyboard: Tab to it, then Space. (A
// click sent to it through SendInput is lost now and then under Wine.)
TEST_F(SaveDialogThreaded, TheCancelButtonWritesNothing) {
    ExportBy([&](HWND dialog, HWND fileName) {
        TypeName(fileName, (folder / L"names.csv").wstring());
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        for (int i = 0; i < 30 && FocusOf(dialog) != cancel; ++i) {
            const HWND before = FocusOf(dialog);
            PressKey(VK_TAB);
            const auto deadline = Clock::now() + std::chrono::seconds(2);
            while (FocusOf(dialog) == before && Clock::now() < deadline) Sleep(10);
        }
        if (FocusOf(dialog) == cancel) PressKey(VK_SPACE);
    });
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(ExportsIn(folder).empty());
}

TEST_F(SaveDialogThreaded, OpensAgainOnTheFormatLastWritten) {
    ExportBy([&](HWND, HWND fileName) {
        TypeName(fileName, (folder / L"names.csv").wstring());
        PressKey(VK_RETURN);
    });
    ExportBy([&](HWND, HWND) { PressKey(VK_ESCAPE); });
    EXPECT_EQ(seen.fileName, W(kShortlistTitle) + L".csv");
    EXPECT_EQ(seen.filter, 2);
    EXPECT_EQ(ExportsIn(folder), std::vector<std::filesystem::path>{"names.csv"});
}

}  // namespace
}  // namespace ludrin::win32

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    ludrin::test::ApplyThreadRule();
    return RUN_ALL_TESTS();
}
