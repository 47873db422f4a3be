// SPDX-License-Identifier: MIT
#include "ui/core/find_commands.h"

#include <exception>

#include "ui/core/error_box.h"

namespace ludrin {

// Turns the find panel's buttons and keys into searches and page changes. Find and FindHere stop
// the running search, put the question to session_ and hand the job it may give to view_; the
// outcome comes back through Accept, which can show a page. Marks, line and address list are
// redrawn from session_ and the page shown by Draw, which is why the commands that change either
// end with it. askedGender_ carries the question's gender from the asking to the later page
// changes.
const std::array<FindControlDesc, 8> kFindControls = {{
    {FindControl::MoraeFrom, "moraeMin"},
    {FindControl::MoraeTo, "moraeMax"},
    {FindControl::Previous, "previous"},
    {FindControl::Next, "next"},
    {FindControl::Where, "where"},
    {FindControl::Clear, "clear"},
    {FindControl::Close, "close"},
    {FindControl::Addresses, "addresses"},
}};

// The two kinds of question split the controls: a whole name turns off the morae range and the
// page steps and turns on Where and the address list, and other kinds do the reverse. Clear and
// Close work for both.
bool IsEnabled(FindControl control, FindKind kind) {
    const bool whole = kind == FindKind::Where;
    switch (control) {
        case FindControl::MoraeFrom:
        case FindControl::MoraeTo:
        case FindControl::Previous:
        case FindControl::Next:
            return !whole;
        case FindControl::Where:
        case FindControl::Addresses:
            return whole;
        case FindControl::Clear:
        case FindControl::Close:
            return true;
    }
    return true;
}

// Has to name a button that IsEnabled leaves on for the same kind, or Enter would have nothing to
// press.
FindControl DefaultButton(FindKind kind) {
    return kind == FindKind::Where ? FindControl::Where : FindControl::Next;
}

// Decides from its arguments alone and changes nothing, so CommandOf can ask what a key would do
// without doing it.
FindKeyCommand CommandOfKey(const FindKeyPress& press, FindKeyPlace place, FindKind kind, bool busy,
                            bool asked) {
    using Key = FindKeyPress::Key;
    const bool panel = place == FindKeyPlace::Panel;
    // A whole name has no page before or after: either way counts it.
    const FindKeyCommand ask =
        press.shift && kind != FindKind::Where ? FindKeyCommand::Previous : FindKeyCommand::Next;
    switch (press.key) {
        case Key::Letter:
            if (press.letter == kFindKeyLetter && press.control && !press.shift && !press.alt) {
                return FindKeyCommand::Open;
            }
            return FindKeyCommand::None;
        case Key::Enter:
            if (!panel || press.control || press.alt) return FindKeyCommand::None;
            // Enter on a focused button belongs to that button: on Close it must close, not start
            // a find.
            if (press.focus == KeyFocus::Button) return FindKeyCommand::Press;
            if (press.focus == KeyFocus::List) return FindKeyCommand::OpenAddress;
            return ask;
        case Key::F3:
            // Outside the panel F3 repeats a find, so it needs one asked before; inside the panel
            // the question is at hand.
            if (press.control || press.alt || (!panel && !asked)) return FindKeyCommand::None;
            return ask;
        case Key::Escape:
            if (press.control || press.alt || press.shift) return FindKeyCommand::None;
            // A running search takes Escape first, from either place; only when nothing runs does
            // Escape close the panel.
            if (busy) return FindKeyCommand::Stop;
            return panel ? FindKeyCommand::Close : FindKeyCommand::None;
        case Key::Menu:
        case Key::F10:
        case Key::Other:
            break;
    }
    return FindKeyCommand::None;
}

std::u16string TrimmedQuestionText(std::u16string_view text) {
    // Unicode's white space, as a user may type or paste it around a name:
    // the ideographic space of a Japanese keyboard among them.
    auto space = [](char16_t c) {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    };
    // Both loops stop where begin meets end, so a text of nothing but spaces gives an empty one.
    // For a space, サ and two spaces, begin ends at 1 and end at 2, leaving one character.
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return std::u16string(text.substr(begin, end - begin));
}

// --- The commands -------------------------------------------------------------

void FindCommands::Open() {
    view_.OpenPanel();
    Draw();
}

void FindCommands::Find(const FindQuestion& asked, bool forward) {
    // Nothing in the grid yet: the page the page box names is where a find
    // starts from, as ←確定 would show it.
    if (!pages_.Shown()) {
        // A failure is reported through the view and leaves no page shown; the find then ends
        // before the earlier search or session is touched.
        pages_.RunGuarded(Command::ShowTypedPage,
                          [this](const std::u16string& text) { view_.ShowError(text); });
        if (!pages_.Shown()) return;
    }
    const ShownPage shown = *pages_.Shown();
    // Spaces around the text are no part of the question, in every window.
    FindQuestion question = asked;
    question.text = TrimmedQuestionText(question.text);
    // A new question: the search of the one before is stale.
    view_.StopSearch();
    // Kept because the outcome arrives later, when the grid may show another gender; Accept and
    // OpenAddress show their pages with this one.
    askedGender_ = shown.gender;
    // A whole name is always asked forward, so Find(false) gives it the same search as Find(true).
    Start(session_.Ask(question, shown.gender, shown.page,
                       forward || question.kind == FindKind::Where));
    Draw();
}

void FindCommands::FindHere(const FindQuestion& question) {
    view_.StopSearch();
    // Cleared before the page is looked at, so with no page shown the old question's marks and
    // addresses still go.
    session_.Clear();
    if (const std::optional<ShownPage>& shown = pages_.Shown()) {
        askedGender_ = shown->gender;
        Start(session_.AskHere(question, shown->gender, shown->page));
        if (!session_.Active()) session_.Clear();
    }
    Draw();
}

// The session may answer without a job, and then no search starts.
void FindCommands::Start(const std::optional<FindJob>& job) {
    if (job) view_.StartSearch(*job);
}

bool FindCommands::Accept(const FindOutcome& outcome) {
    // An outcome the session refuses changes nothing on screen, and the caller learns of it by
    // false.
    if (!session_.Accept(outcome)) return false;
    if (const std::optional<std::int32_t> page = session_.TakePageToShow()) {
        // If the page can't be shown, ShowPage reports it and the outcome still counts as
        // accepted, so Draw follows either way.
        ShowPage(*page, askedGender_);
    }
    Draw();
    return true;
}

void FindCommands::Progress(std::uint64_t generation, std::uint64_t searched,
                            std::chrono::steady_clock::time_point now) {
    session_.Progress(generation, searched, now);
    // Only the line is redrawn here; marks and addresses wait for Draw.
    view_.ShowLine(session_.Line(pages_.Shown()));
}

bool FindCommands::Stop() {
    view_.StopSearch();
    const bool stopped = session_.Stop();
    Draw();
    return stopped;
}

void FindCommands::Clear() {
    view_.StopSearch();
    session_.Clear();
    Draw();
}

void FindCommands::OpenAddress(std::size_t index) {
    const std::vector<CellAddress>& list = session_.Addresses();
    // An index past the end is ignored.
    if (index >= list.size()) return;
    const CellAddress address = list[index];  // a copy: the list is drawn again
    const bool shown = ShowPage(address.page, askedGender_);
    Draw();
    // Selected last, once the page is up and drawn; after a failed ShowPage the grid still holds
    // another page, where the same cell would be a different name.
    if (shown) view_.SelectCell(address);
}

void FindCommands::KindChanged() {
    // The kind is read back from the view, so the view must already hold the new one when this is
    // called.
    const FindKind kind = view_.Question().kind;
    for (const FindControlDesc& d : kFindControls)
        view_.Enable(d.control, IsEnabled(d.control, kind));
    view_.SetDefaultButton(DefaultButton(kind));
}

void FindCommands::PageShown() {
    Draw();
}

void FindCommands::Run(FindKeyCommand command) {
    switch (command) {
        case FindKeyCommand::None:
            break;
        case FindKeyCommand::Open:
            Open();
            break;
        case FindKeyCommand::Next:
        case FindKeyCommand::Previous:
            // Next gives true, forward; Previous gives false.
            Find(command == FindKeyCommand::Next);
            break;
        case FindKeyCommand::Stop:
            Stop();
            break;
        case FindKeyCommand::Close:
            Close();
            break;
        case FindKeyCommand::Press:
        case FindKeyCommand::OpenAddress:
            break;  // the toolkit's
    }
}

void FindCommands::Press(FindControl button) {
    switch (button) {
        case FindControl::Previous:
            Find(false);
            break;
        case FindControl::Next:
        case FindControl::Where:
            Find(true);
            break;
        case FindControl::Clear:
            Clear();
            break;
        case FindControl::Close:
            Close();
            break;
        case FindControl::MoraeFrom:
        case FindControl::MoraeTo:
        case FindControl::Addresses:
            break;  // not buttons
    }
}

// Kind and busy state are read afresh at each press, so the same key can mean Stop now and Close a
// moment later.
FindKeyCommand FindCommands::CommandOf(const FindKeyPress& press, FindKeyPlace place) const {
    return CommandOfKey(press, place, view_.Question().kind, session_.Busy(), Asked());
}

bool FindCommands::Key(const FindKeyPress& press, FindKeyPlace place) {
    const FindKeyCommand command = CommandOf(press, place);
    // False leaves the key to the toolkit, which presses the button or opens the address itself.
    // Without this test the last line would report the key as handled and Enter would do nothing.
    if (command == FindKeyCommand::Press || command == FindKeyCommand::OpenAddress) return false;
    Run(command);
    return command != FindKeyCommand::None;
}

// The texts keep the session's order, so a row's position in the list is the index OpenAddress
// takes.
std::vector<std::u16string> FindCommands::AddressTexts() const {
    std::vector<std::u16string> texts;
    for (const CellAddress& address : session_.Addresses()) {
        texts.push_back(FindSession::AddressText(address));
    }
    return texts;
}

bool FindCommands::ShowPage(std::int32_t page, Gender gender) {
    try {
        pages_.ShowPageOf(page, gender);
        return true;
    } catch (...) {
        // Whatever was thrown stops here, and callers see only false. An exception that is no
        // Error gives an empty text.
        view_.ShowError(ErrorBoxText(MessageOf(std::current_exception())));
        return false;
    }
}

void FindCommands::Draw() {
    const std::optional<ShownPage>& shown = pages_.Shown();
    // Marks belong to the page shown, so they are worked out again at each draw; with no page
    // there are none.
    marks_ = shown ? session_.MarksFor(*shown) : FindMarks{};
    view_.ShowMarks(marks_);
    view_.ShowLine(session_.Line(shown));
    // The list is refilled only when the addresses differ from those last listed, so a draw after
    // a mere page change leaves it as it is.
    if (session_.Addresses() != listed_) {
        listed_ = session_.Addresses();
        view_.ShowAddresses(AddressTexts());
    }
}

}  // namespace ludrin
