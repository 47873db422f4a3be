// The page commands of the main window, written once against the few window
// operations they need; each window toolkit supplies those through FormPort.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formdesc.h"
#include "namegen.h"
#include "randompage.h"

namespace ludrin {

enum class RadioButton { RadMale, RadFemale, RadRandom };

// What the commands ask of the window and its runtime.
class FormPort {
  public:
    virtual ~FormPort() = default;

    virtual std::u16string PageText() const = 0;             // EdtPage, exactly as typed
    virtual void SetPageText(std::u16string_view text) = 0;  // fires nothing
    virtual bool Checked(RadioButton radio) const = 0;
    virtual void SetCell(int column, int row, std::u16string_view text) = 0;  // SgrNames
    virtual TimeOfDay Time() const = 0;                                       // local time of day
};

inline constexpr int kPageColumns = 4;
inline constexpr int kPageRows = 8;

class TFrmLudrin {
  public:
    explicit TFrmLudrin(FormPort& port) : port_(port) {}

    // Fills the grid with the page in the page box, in the chosen gender.
    void ShowPage();

    void BtnSetPageClick() { ShowPage(); }
    void RadMaleClick() { ShowPage(); }
    void RadFemaleClick() { ShowPage(); }
    void RadRandomClick() { ShowPage(); }
    void BtnRandomizeClick();
    void BtnUpClick();
    void BtnDownClick();

    // Runs a handler named in the form description.
    void Invoke(Handler handler);

    // Runs a handler and hands any error that escapes it to `showError` with
    // the message the error box shows, so no exception leaves the event
    // dispatch of a toolkit that cannot unwind through it. Returns false when
    // the handler failed.
    bool InvokeGuarded(Handler handler,
                       const std::function<void(const std::u16string&)>& showError) noexcept;

  private:
    // The page in the box, or nothing when the text cannot be read or converted.
    std::optional<std::int32_t> ReadPage() const;
    Gender ChosenGender() const;

    FormPort& port_;
};

// The 32 names of a page, row by row, left to right.
void BuildPage(std::int32_t page, Gender gender, NameText (&names)[kPageRows * kPageColumns]);

}  // namespace ludrin
