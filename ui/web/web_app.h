// SPDX-License-Identifier: MIT
// The main window's commands as the web page runs them. The page's script
// only draws: before a command it hands over the page box and the gender as
// the user left them, and afterwards reads back what to show. Links, copying
// and the shortlist in the browser's storage are decided here too, so the
// web page cannot drift from the windows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/name_export.h"
#include "engine/page.h"
#include "texts/language.h"
#include "ui/core/copy_text.h"
#include "ui/core/find_commands.h"
#include "ui/core/find_session.h"
#include "ui/core/name_view.h"
#include "ui/core/page_commands.h"
#include "ui/web/browser_shortlist.h"

namespace ludrin::web {

// The page a link keeps: "female/12" after the "#".
struct PageLink {
    std::int32_t page = 0;
    Gender gender = Gender::Male;

    bool operator==(const PageLink&) const = default;
};

// Reads a link's fragment, with or without its "#" and with %-escapes:
// GENDER/PAGE, the gender "male", "female" or "none" and the page in the
// page box's grammar, up to a "?" that starts the find the link keeps (see
// ReadFindLink). An empty fragment names no page; any other fragment
// that does not read that way names page 0 of the male names, or of its
// gender when only the page is wrong.
std::optional<PageLink> ReadPageLink(std::string_view fragment);

// "female/12".
std::string WritePageLink(const PageLink& link);

// Reads the find a link keeps after its page, "female/12?find=サ*&morae=2-3":
// サ* starts with, *ン ends with, *ユモ* contains, a bare name is the whole
// name; morae "2-3" (or "3", one length; 0 is no bound) for the patterns.
// The text is %-escaped UTF-8, kana or rōmaji. Nothing when the link keeps
// no find or one that does not read that way: a bad find leaves the page.
std::optional<FindQuestion> ReadFindLink(std::string_view fragment);

// "find=%E3%82%B5*&morae=2-3": only ASCII letters, digits and -*=&%.
std::string WriteFindLink(const FindQuestion& question);

// The language a link asks for after its page, "female/12?lang=en": one of
// the program's tags, exactly, once. Nothing when the link asks for none, or
// for one that does not read that way: the page then speaks as it would.
std::optional<Language> ReadLanguageLink(std::string_view fragment);

// The language the page speaks: the link's, else the one the visitor chose
// on the page (its tag as stored), else the first of the browser's
// preferred languages (navigator.languages, comma-separated) the program
// has, else English.
Language ChoosePageLanguage(std::string_view fragment, std::string_view stored,
                            std::string_view preferred);

// The state of the page's controls, and the commands over it.
class WebApp final : private PageView, private FindView {
  public:
    WebApp();

    // The page box and the gender as the user left them.
    void SetControls(std::u16string pageText, Gender gender);
    // The local time of day the random page is made from.
    void SetTime(TimeOfDay time) { time_ = time; }

    // Runs a command; on failure ErrorText() has the error box's text.
    bool Run(Command command);
    // Shows the page a link names, with the find it keeps marked there (or,
    // for a whole name, its count asked: see TakeFindJob); false when it
    // names no page.
    bool OpenLink(std::string_view fragment);
    // Shows a page in a gender, as opening a kept name does.
    void ShowPageOf(std::int32_t page, Gender gender);

    const std::u16string& BoxText() const { return pageText_; }
    Gender CheckedGender() const;
    // A cell's name, and its hint as the grid shows it in katakana.
    const std::u16string& Cell(int column, int row) const;
    std::u16string Hint(int column, int row) const;
    // Whether the grid shows the names' readings instead of their katakana;
    // a cell as it is then shown (FaceOf).
    void SetReadingsShown(bool shown) { readingsShown_ = shown; }
    bool ReadingsShown() const { return readingsShown_; }
    CellFace Face(int column, int row) const;
    const std::u16string& ErrorText() const { return error_; }
    const std::optional<ShownPage>& Shown() const { return commands_.Shown(); }

    // The find panel's question, of the page and gender shown: the job to
    // run off the page's thread, if one is needed, which TakeFindJob also
    // hands over. A new question drops the answer to the one before.
    std::optional<FindJob> Find(const FindQuestion& question, bool forward);
    // A job's answer; shows the page found. False when it was dropped.
    bool AcceptFind(const FindOutcome& outcome);
    void FindProgress(std::uint64_t generation, std::uint64_t searched) {
        finding_.Progress(generation, searched);
    }
    bool StopFind() { return finding_.Stop(); }
    void ClearFind() { finding_.Clear(); }
    // Shows the page of the 完全一致 list's item; the cell to select.
    std::optional<CellAddress> OpenFound(std::size_t index);
    // The job the last command asked to run, once.
    std::optional<FindJob> TakeFindJob();
    // Whether the last command made the running search stale, once: the
    // page ends its worker.
    bool TakeSearchStopped();
    // What a key does, by the windows' rule, with `kind` checked in the panel.
    FindKeyCommand FindKey(const FindKeyPress& press, FindKeyPlace place, FindKind kind) const;
    const FindSession& Finding() const { return finding_.Session(); }
    // The marked cells of the page shown, row by row.
    const FindMarks& Marks() const { return finding_.Marks(); }

    // The fragment of the shown page's link, with the find asked of it;
    // empty before the first page.
    std::string Link() const;
    // What a screen reader says when the page changes: "ページ 12、女性".
    std::u16string Announcement() const;
    // The text a copy of cells gives, as in the windows: what the grid
    // shows, or each name with its reading.
    std::u16string Copy(const CellRange& range, bool withReading) const;

  private:
    // PageView
    std::u16string PageText() const override { return pageText_; }
    void SetPageText(std::u16string_view text) override { pageText_ = text; }
    bool IsChecked(Role radio) const override { return radio == checked_; }
    void SetCell(int column, int row, const NameCell& cell) override;
    void CheckRadio(Role radio) override { checked_ = radio; }
    TimeOfDay Time() const override { return time_; }

    // FindView: the page's script draws from the replies, which read the
    // commands' state; only what a reply cannot read is kept here.
    // The page's controls hold the question; it comes with each command
    // (Find), so the engine keeps none of its own: the one asked last.
    FindQuestion Question() const override {
        return finding_.Session().Question().value_or(FindQuestion{});
    }
    void StartSearch(const FindJob& job) override { job_ = job; }
    void StopSearch() override {
        job_.reset();
        stopped_ = true;
    }
    void ShowMarks(const FindMarks&) override {}
    void ShowLine(std::u16string_view) override {}
    void ShowAddresses(const std::vector<std::u16string>&) override {}
    void Enable(FindControl, bool) override {}
    void OpenPanel() override {}
    void ClosePanel() override {}
    void SelectCell(const CellAddress& address) override { select_ = address; }
    void ShowError(std::u16string_view text) override { error_ = text; }

    PageCommands commands_;
    std::u16string pageText_;
    Role checked_;
    std::array<NameCell, kNamesPerPage> cells_;
    bool readingsShown_ = false;
    TimeOfDay time_{};
    std::u16string error_;
    FindCommands finding_{*this, commands_};
    std::optional<FindJob> job_;         // for the worker
    bool stopped_ = false;               // the worker's search is stale
    std::optional<CellAddress> select_;  // the list's item chosen
};

}  // namespace ludrin::web
