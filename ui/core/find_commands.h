// SPDX-License-Identifier: MIT
// What the find panel does, written once against the few things a toolkit
// must supply: the question its controls hold, a search off the window's
// thread, and drawing the marks, the line, the list and the controls. The
// commands own the session, the page an answer shows, the marks of the page
// shown and the keys; each window only draws and listens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_address.h"
#include "ui/core/find_session.h"
#include "ui/core/key_rules.h"
#include "ui/core/page_commands.h"

namespace ludrin {

// The question as the panel's text box holds it, without the spaces around
// it (" サ " asks サ), whatever the toolkit.
std::u16string TrimmedQuestionText(std::u16string_view text);

// The panel's controls whose state the commands decide.
enum class FindControl { MoraeFrom, MoraeTo, Previous, Next, Where, Clear, Close, Addresses };

struct FindControlDesc {
    FindControl control;
    std::string_view name;  // in the web page: "moraeMin"
};
extern const std::array<FindControlDesc, 8> kFindControls;

// Whether a control can be used for a kind. A whole name has one length and
// one count over every page: the morae and the page steps do not apply to
// it, and only its count fills the list of addresses.
bool IsEnabled(FindControl control, FindKind kind);
// The button Enter presses, drawn as the default.
FindControl DefaultButton(FindKind kind);

// The marked cells of a page, row by row.
using FindMarks = std::array<bool, kNamesPerPage>;

// A key as the windows report it, with the modifiers held and the focus.
using FindKeyPress = KeyPress;

// Where a key is pressed: the find panel or anywhere in the main window.
enum class FindKeyPlace { Panel, MainWindow };

// What a key does; see kFindKeyLetter for the keys themselves. Press and
// OpenAddress are the toolkit's to do: the focused button pressed, the list's
// current address shown.
enum class FindKeyCommand { None, Open, Next, Previous, Stop, Close, Press, OpenAddress };

// The command of a key: Ctrl+F opens the panel from anywhere; in the panel,
// Enter presses a focused button, shows the list's address where the list
// has the focus, and anywhere else asks, as F3 does (Shift: the page before;
// a whole name is counted either way); Esc stops a search that runs, else
// closes; in the main window F3 asks again once a question stands, and Esc
// stops a search that runs.
FindKeyCommand CommandOfKey(const FindKeyPress& press, FindKeyPlace place, FindKind kind, bool busy,
                            bool asked);

// What the find panel and the grid under it supply.
class FindView {
  public:
    virtual ~FindView() = default;

    // The question as the panel's controls hold it now.
    virtual FindQuestion Question() const = 0;
    // Runs a job off the window's thread; its answer comes back to
    // FindCommands::Accept on the window's thread, its progress to
    // FindCommands::Progress.
    virtual void StartSearch(const FindJob& job) = 0;
    // Ends the running search, if any, without waiting for it.
    virtual void StopSearch() = 0;

    // Draws the marks on the page the grid shows, and what a screen reader
    // says of a marked cell.
    virtual void ShowMarks(const FindMarks& marks) = 0;
    // The line under the panel's buttons, told to a screen reader.
    virtual void ShowLine(std::u16string_view line) = 0;
    // The 完全一致 list, its first item current; only when it changed.
    virtual void ShowAddresses(const std::vector<std::u16string>& items) = 0;
    // A control enabled or not, as IsEnabled says for the kind checked.
    virtual void Enable(FindControl control, bool enabled) = 0;
    // Enter's button, drawn as the default where the toolkit draws one.
    virtual void SetDefaultButton(FindControl /*button*/) {}

    // Shows the panel (beside the main window the first time) with its text
    // box focused and its text selected.
    virtual void OpenPanel() = 0;
    // Hides the panel; the marks stay.
    virtual void ClosePanel() = 0;
    // Selects a cell of the page shown and focuses the grid, so the grid's
    // keys take it.
    virtual void SelectCell(const CellAddress& address) = 0;
    // An error box with this text; returns once it is closed.
    virtual void ShowError(std::u16string_view text) = 0;
};

class FindCommands {
  public:
    // `pages` are the main window's: a find shows its pages there.
    FindCommands(FindView& view, PageCommands& pages) : view_(view), pages_(pages) {}

    const FindSession& Session() const { return session_; }
    // Whether a question stands: F3 in the main window asks it again.
    bool Asked() const { return session_.Active(); }
    // The marks of the page shown, as last drawn.
    const FindMarks& Marks() const { return marks_; }
    // The gender the standing question was asked in: its answers' pages
    // and addresses are shown in it.
    Gender AskedGender() const { return askedGender_; }

    // Ctrl+F, or the grid's menu.
    void Open();
    // The panel's question of the page shown, from the page box's page when
    // none is shown yet. For 完全一致 both directions count the name.
    void Find(bool forward) { Find(view_.Question(), forward); }
    // The same for a question handed over with the command, as the web
    // page's script hands the one its controls hold.
    void Find(const FindQuestion& question, bool forward);
    // A link's question, marked on the page shown without moving from it;
    // only 完全一致 still asks for its count. A question that does not read
    // is no question at all.
    void FindHere(const FindQuestion& question);
    // A search's answer: the page it found shown and marked, the line and
    // the list. False when it answers an older question (or one stopped or
    // cleared since): it is dropped and nothing changes.
    bool Accept(const FindOutcome& outcome);
    // How far the search of question `generation` has come (shown once it
    // has run for kQuietBeforeProgress).
    void Progress(std::uint64_t generation, std::uint64_t searched,
                  std::chrono::steady_clock::time_point now = SteadyNow());
    // Esc: the running search stopped. False when none ran.
    bool Stop();
    // 消去: no marks, no line, no list.
    void Clear();
    void Close() { view_.ClosePanel(); }
    // The list's item: its page shown in the asked gender, its cell selected.
    void OpenAddress(std::size_t index);
    // A kind checked: the controls as it allows.
    void KindChanged();
    // After every fill of the grid: the marks of the new page, and the line.
    void PageShown();
    // A button of the panel clicked: Previous and Next ask for the page
    // before or after, Where counts a whole name, Clear and Close as named.
    void Press(FindControl button);
    // What a key does now, for the kind checked and the search's state.
    FindKeyCommand CommandOf(const FindKeyPress& press, FindKeyPlace place) const;
    // Runs a key's command; false when the key is none of the find's, or
    // one (Press, OpenAddress) the toolkit does itself.
    bool Key(const FindKeyPress& press, FindKeyPlace place);
    void Run(FindKeyCommand command);

    // The list's texts ("12:B3"), in page order.
    std::vector<std::u16string> AddressTexts() const;

  private:
    // Shows a page; false (the error told) when that failed.
    bool ShowPage(std::int32_t page, Gender gender);
    void Start(const std::optional<FindJob>& job);
    // Draws the marks, the line and, when it changed, the list.
    void Draw();

    FindView& view_;
    PageCommands& pages_;
    FindSession session_;
    Gender askedGender_ = Gender::Male;
    FindMarks marks_{};
    std::vector<CellAddress> listed_;  // the list as last drawn
};

}  // namespace ludrin
