// The main window on Qt: the controls of the form description, with the
// shared page commands behind them.
#pragma once

#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formdesc.h"
#include "frmludrin.h"
#include "randompage.h"

class QLineEdit;
class QRadioButton;

namespace ludrin::qt {

class NameGrid;

// The form's font, and where it is missing, sans families with Japanese
// glyphs so no name shows as empty boxes.
QFont FormFont(const FormDesc& form);

class QtFrmLudrin : public QWidget, public FormPort {
    Q_OBJECT
  public:
    using TimeSource = std::function<TimeOfDay()>;

    explicit QtFrmLudrin(QWidget* parent = nullptr);

    // Where the random page takes the time of day from; the local clock
    // unless replaced.
    void SetTimeSource(TimeSource source) { timeSource_ = std::move(source); }

    std::u16string PageText() const override;
    void SetPageText(std::u16string_view text) override;
    bool Checked(RadioButton radio) const override;
    void SetCell(int column, int row, std::u16string_view text) override;
    TimeOfDay Time() const override { return timeSource_(); }

  signals:
    // A click handler has run, successfully or not.
    void handlerRan(ludrin::Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls(const FormDesc& form);
    void SetTabOrder(const FormDesc& form);
    void BindHandlers(const FormDesc& form);
    void Run(Handler handler);
    void UpdateRadioTabStops(QWidget* group);
    // Moves to the next (+1) or previous (-1) radio button of the group, round
    // the group, and selects it.
    void MoveInGroup(QRadioButton* from, int step);

    TFrmLudrin frm_{*this};
    TimeSource timeSource_ = LocalTimeOfDay;
    std::map<std::string_view, QWidget*> controls_;
    std::map<QWidget*, std::vector<QRadioButton*>> radioGroups_;  // in tab order
    QLineEdit* edtPage_ = nullptr;
    NameGrid* sgrNames_ = nullptr;
    std::array<QRadioButton*, 3> radios_{};  // RadMale, RadFemale, RadRandom
};

}  // namespace ludrin::qt
