/*
 * Turns the main window's commands into grid contents. Invoke picks the handler; the step and
 * random handlers first rewrite the page box, and ShowPage then reads the box back, so the page
 * number is kept in the window's text and not in a field. ShowPage seeds the shared RandomSeed
 * from that number before it fills the cells, while BuildPage makes the same count of names from a
 * state of its own. InvokeGuarded wraps Invoke for toolkits that can't let an exception through.
 */
#include "frmludrin.h"

#include "exception.h"
#include "myrandom.h"
#include "pagetext.h"

namespace ludrin {

// The generator state is a local handed on by pointer, not the shared RandomSeed. Each name goes
// on from the state the one before left, so the order of filling is part of the result.
void BuildPage(std::int32_t page, Gender gender, NameText (&names)[kPageRows * kPageColumns]) {
    std::uint32_t state = 0;
    SetRandomSeed(&state, page);
    for (NameText& name : names) name = MakeName(gender, &state);
}

std::optional<std::int32_t> TFrmLudrin::ReadPage() const {
    // Any failure to read or convert the page text counts as no page.
    try {
        return StrToInt(port_.PageText());
    } catch (...) {
        return std::nullopt;
    }
}

Gender TFrmLudrin::ChosenGender() const {
    if (port_.Checked(RadioButton::RadMale)) return Gender::Male;
    if (port_.Checked(RadioButton::RadFemale)) return Gender::Female;
    return Gender::None;  // also when nothing is checked
}

void TFrmLudrin::ShowPage() {
    const std::optional<std::int32_t> page = ReadPage();
    // The box is corrected along with the value used below, so its text agrees with the page
    // drawn.
    if (!page) port_.SetPageText(u"0");

    // Seeded once, ahead of both loops: seeding inside them would start each cell from the same
    // state.
    SetRandomSeed(&RandomSeed, page.value_or(0));
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            // The gender is read again for every cell, as the buttons say now.
            NameText name;
            switch (ChosenGender()) {
                case Gender::Male:
                    name = NameGen.MaleName();
                    break;
                case Gender::Female:
                    name = NameGen.FemaleName();
                    break;
                case Gender::None:
                    name = NameGen.NeutralName();
                    break;
            }
            port_.SetCell(column, row, name.view());
        }
    }
}

void TFrmLudrin::BtnUpClick() {
    // ShowPage takes the page from the box, so the new number has to be written first. Unreadable
    // text counts as 0, and the box then gets the page after 0.
    port_.SetPageText(IntToStr(NextPage(ReadPage().value_or(0))));
    ShowPage();
}

void TFrmLudrin::BtnDownClick() {
    port_.SetPageText(IntToStr(PrevPage(ReadPage().value_or(0))));
    ShowPage();
}

void TFrmLudrin::BtnRandomizeClick() {
    port_.SetPageText(IntToStr(RandomPageFromTime(port_.Time())));
    ShowPage();
}

void TFrmLudrin::Invoke(Handler handler) {
    switch (handler) {
        case Handler::None:
            break;
        case Handler::BtnSetPageClick:
            BtnSetPageClick();
            break;
        case Handler::RadMaleClick:
            RadMaleClick();
            break;
        case Handler::RadFemaleClick:
            RadFemaleClick();
            break;
        case Handler::RadRandomClick:
            RadRandomClick();
            break;
        case Handler::BtnRandomizeClick:
            BtnRandomizeClick();
            break;
        case Handler::BtnUpClick:
            BtnUpClick();
            break;
        case Handler::BtnDownClick:
            BtnDownClick();
            break;
    }
}

bool TFrmLudrin::InvokeGuarded(
    Handler handler, const std::function<void(const std::u16string&)>& showError) noexcept {
    try {
        Invoke(handler);
        return true;
    } catch (...) {
        const std::u16string text = ErrorBoxText(MessageOf(std::current_exception()));
        // The function is noexcept, so an exception escaping from showError would end the program
        // without this inner try.
        try {
            showError(text);
        } catch (...) {
            // Nothing more can be done for an error box that fails itself.
        }
        return false;
    }
}

std::string_view HandlerName(Handler handler) {
    switch (handler) {
        case Handler::None:
            return "";
        case Handler::BtnSetPageClick:
            return "BtnSetPageClick";
        case Handler::RadMaleClick:
            return "RadMaleClick";
        case Handler::RadFemaleClick:
            return "RadFemaleClick";
        case Handler::RadRandomClick:
            return "RadRandomClick";
        case Handler::BtnRandomizeClick:
            return "BtnRandomizeClick";
        case Handler::BtnUpClick:
            return "BtnUpClick";
        case Handler::BtnDownClick:
            return "BtnDownClick";
    }
    // Reached only by a value outside the enumeration; the switch returns for each named handler.
    return "";
}

}  // namespace ludrin
