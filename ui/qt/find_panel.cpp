// SPDX-License-Identifier: MIT
#include "ui/qt/find_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/core/window_rules.h"
#include "ui/qt/application.h"
#include "ui/qt/key_press.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// How often a running search's progress is shown.
constexpr int kProgressMs = 100;

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

QString FindKindObjectName(FindKind kind) {
    return QStringLiteral("findKind_") + Latin1(DescOf(kind).name);
}

FindPanel::FindPanel(PageCommands& commands, NameGrid& grid, QWidget* mainWindow)
    : QDialog(mainWindow), grid_(grid), commands_(*this, commands) {
    setObjectName(kFindPanelName);
    setWindowTitle(ToQString(find_text::kTitle));
    setModal(false);

    text_ = new QLineEdit(this);
    text_->setObjectName(kFindTextName);
    text_->setPlaceholderText(ToQString(find_text::kTextHint));
    auto* textLabel = new QLabel(ToQString(find_text::kTextLabel), this);
    textLabel->setBuddy(text_);

    auto* kindLabel = new QLabel(ToQString(find_text::kKindLabel), this);
    auto* kindRow = new QHBoxLayout;
    auto* kindGroup = new QButtonGroup(this);
    for (const FindKindDesc& d : kFindKinds) {
        auto* radio = new QRadioButton(ToQString(d.text), this);
        radio->setObjectName(FindKindObjectName(d.kind));
        radio->setChecked(d.kind == kFindKinds[0].kind);
        kindGroup->addButton(radio);
        kindRow->addWidget(radio);
        kinds_[d.kind] = radio;
    }
    kindRow->addStretch();

    auto makeMorae = [this](const QString& name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(0, kFindMoraeLimit);
        box->setSpecialValueText(ToQString(find_text::kMoraeAny));  // shown for 0
        return box;
    };
    moraeFrom_ = makeMorae(kFindMoraeFromName);
    moraeTo_ = makeMorae(kFindMoraeToName);
    auto* moraeLabel = new QLabel(ToQString(find_text::kMoraeLabel), this);
    moraeLabel->setBuddy(moraeFrom_);
    auto* moraeTo = new QLabel(ToQString(find_text::kMoraeTo), this);
    moraeTo_->setAccessibleName(ToQString(find_text::kMoraeTo));
    auto* moraeRow = new QHBoxLayout;
    moraeRow->addWidget(moraeFrom_);
    moraeRow->addWidget(moraeTo);
    moraeRow->addWidget(moraeTo_);
    moraeRow->addStretch();

    auto* fields = new QGridLayout;
    fields->addWidget(textLabel, 0, 0);
    fields->addWidget(text_, 0, 1);
    fields->addWidget(kindLabel, 1, 0);
    fields->addLayout(kindRow, 1, 1);
    fields->addWidget(moraeLabel, 2, 0);
    fields->addLayout(moraeRow, 2, 1);

    const std::pair<Button, std::u16string_view> buttons[] = {
        {Button::Previous, find_text::kPrevious}, {Button::Next, find_text::kNext},
        {Button::Where, find_text::kWhere},       {Button::Clear, find_text::kClear},
        {Button::Close, find_text::kClose},
    };
    auto* findRow = new QHBoxLayout;
    auto* endRow = new QHBoxLayout;
    for (const auto& [which, text] : buttons) {
        auto* button = new QPushButton(ToQString(text), this);
        // Enter on a focused button presses it; elsewhere in the panel it
        // finds, as the default button (set with the kind) shows.
        button->setAutoDefault(true);
        buttons_[which] = button;
        (which == Button::Clear || which == Button::Close ? endRow : findRow)->addWidget(button);
    }
    endRow->insertStretch(1);
    for (const auto& [which, button] : buttons_) {
        connect(button, &QPushButton::clicked, this, [this, which] { commands_.Press(which); });
    }

    status_ = new QLabel(this);
    status_->setObjectName(kFindStatusName);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    // Room for two lines, so a count and the page's marks never resize the panel.
    status_->setMinimumHeight(2 * fontMetrics().height());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addresses_ = new QListWidget(this);
    addresses_->setObjectName(kFindAddressesName);
    addresses_->setMinimumHeight(6 * fontMetrics().height());
    addressesLabel_ = new QLabel(ToQString(find_text::kAddressesLabel), this);
    QLabel* addressesLabel = addressesLabel_;
    addressesLabel->setBuddy(addresses_);
    connect(addresses_, &QListWidget::activated, this, [this](const QModelIndex& index) {
        if (index.row() >= 0) commands_.OpenAddress(std::size_t(index.row()));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(findRow);
    layout->addLayout(endRow);
    layout->addWidget(status_);
    layout->addWidget(addressesLabel);
    layout->addWidget(addresses_);

    // Tab goes through the question, then what to do with it, then the list.
    QWidget* chain[] = {text_,
                        kinds_[FindKind::StartsWith],
                        kinds_[FindKind::EndsWith],
                        kinds_[FindKind::Contains],
                        kinds_[FindKind::Exactly],
                        moraeFrom_,
                        moraeTo_,
                        buttons_[Button::Previous],
                        buttons_[Button::Next],
                        buttons_[Button::Where],
                        buttons_[Button::Clear],
                        buttons_[Button::Close],
                        addresses_};
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    progress_ = new QTimer(this);
    progress_->setInterval(kProgressMs);
    connect(progress_, &QTimer::timeout, this, [this] { PollProgress(); });

    // Bound only now that every control a kind enables is there.
    for (const auto& [kind, radio] : kinds_) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) commands_.KindChanged();
        });
    }
    commands_.KindChanged();
    commands_.PageShown();
}

void FindPanel::OpenPanel() {
    if (!isVisible()) {
        // Beside the main window the first time, so it covers no names.
        if (!placed_) {
            placed_ = true;
            const QWidget* main = parentWidget();
            // As short as its controls allow: the list shows a few addresses
            // and grows with the panel.
            resize(sizeHint().width(), minimumSizeHint().height());
            const QRect frame = main->frameGeometry();
            const QRect room = main->screen() != nullptr ? main->screen()->availableGeometry()
                                                         : QRect(frame.topLeft(), frame.size());
            // Right and bottom outside the window, as the shared rule takes them.
            const ScreenPoint place = PlaceBeside(
                {frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()},
                frameGeometry().width(),
                {room.left(), room.top(), room.left() + room.width(), room.top() + room.height()});
            const QPoint at(place.x, place.y);
            move(at);
        }
        show();
    }
    raise();
    activateWindow();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
}

FindKind FindPanel::Kind() const {
    for (const auto& [kind, radio] : kinds_) {
        if (radio->isChecked()) return kind;
    }
    return kFindKinds[0].kind;
}

FindQuestion FindPanel::Question() const {
    FindQuestion question;
    question.text = ToU16(text_->text());
    question.kind = Kind();
    question.moraeMin = moraeFrom_->value();
    question.moraeMax = moraeTo_->value();
    return question;
}

void FindPanel::StartSearch(const FindJob& job) {
    worker_.Start(job, [this](const FindOutcome& outcome) {
        // Back on the window's thread; dropped if the panel is gone.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Take(outcome); }, Qt::QueuedConnection);
    });
    progress_->start();
}

void FindPanel::StopSearch() {
    worker_.Stop();
    progress_->stop();
}

void FindPanel::Take(const FindOutcome& outcome) {
    emit answerArrived(commands_.Accept(outcome));
}

void FindPanel::PollProgress() {
    if (!Session().Busy()) {
        progress_->stop();
        return;
    }
    commands_.Progress(Session().Running(), worker_.Searched());
}

void FindPanel::ShowMarks(const FindMarks& marks) {
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            grid_.SetMarked(column, row, marks[std::size_t(row * kPageColumns + column)]);
        }
    }
}

void FindPanel::ShowLine(std::u16string_view text) {
    const QString line = ToQString(text);
    if (line == status_->text() && line == status_->accessibleName()) return;
    // A screen reader reads the line as the label's name: setting it sends
    // the NameChanged event that makes the reader say it. The name goes
    // first, so the text that follows is not told a second time.
    status_->setAccessibleName(line);
    status_->setText(line);
}

void FindPanel::ShowAddresses(const std::vector<std::u16string>& items) {
    addresses_->clear();
    for (const std::u16string& item : items) addresses_->addItem(ToQString(item));
    if (addresses_->count() > 0) addresses_->setCurrentRow(0);
}

void FindPanel::Enable(FindControl control, bool enabled) {
    switch (control) {
        case FindControl::MoraeFrom:
            moraeFrom_->setEnabled(enabled);
            break;
        case FindControl::MoraeTo:
            moraeTo_->setEnabled(enabled);
            break;
        case FindControl::Addresses:
            addresses_->setEnabled(enabled);
            addressesLabel_->setEnabled(enabled);
            break;
        default:
            buttons_.at(control)->setEnabled(enabled);
            break;
    }
}

void FindPanel::SetDefaultButton(FindControl button) {
    buttons_.at(button)->setDefault(true);
}

void FindPanel::SelectCell(const CellAddress& address) {
    // The cell selected in the grid, so the grid's keys (Ctrl+K) take it.
    grid_.setCurrentCell(address.row, address.column);
    QWidget* main = grid_.window();
    main->raise();
    main->activateWindow();
    grid_.setFocus(Qt::OtherFocusReason);
}

void FindPanel::ShowError(std::u16string_view text) {
    ShowErrorBox(this, ToQString(text));
}

void FindPanel::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; the text box, the kinds and the
    // morae pass it here. The list shows its item on Enter (as `activated`)
    // and passes it on.
    const KeyFocus focus = focusWidget() == addresses_                            ? KeyFocus::List
                           : qobject_cast<QPushButton*>(focusWidget()) != nullptr ? KeyFocus::Button
                                                                                  : KeyFocus::Other;
    const FindKeyCommand command =
        commands_.CommandOf(KeyPressOf(event, focus), FindKeyPlace::Panel);
    if (command == FindKeyCommand::OpenAddress) {
        event->accept();
        return;
    }
    if (command != FindKeyCommand::None && command != FindKeyCommand::Press) {
        commands_.Run(command);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ludrin::qt
