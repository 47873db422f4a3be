// SPDX-License-Identifier: MIT
#include "ui/qt/find_panel.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <vector>

#include "ui/core/panel_description.h"
#include "ui/core/place_beside.h"
#include "ui/qt/application.h"
#include "ui/qt/key_press.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/panel_layout.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// The length is passed along because a string_view need not end in a null character.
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
    setWindowTitle(ToQString(kFindPanel.caption));
    setModal(false);

    // The controls as the panel's description has them, in its order.
    std::vector<QWidget*> widgets;
    auto* kindGroup = new QButtonGroup(this);
    for (const PanelControlDesc& c : kFindPanel.controls) {
        QWidget* widget = nullptr;
        switch (c.kind) {
            case PanelControlKind::Label: {
                auto* label = new QLabel(ToQString(c.text), this);
                if (c.role == PanelRole::Line) {
                    status_ = label;
                    label->setObjectName(kFindStatusName);
                    label->setTextFormat(Qt::PlainText);
                    label->setWordWrap(true);
                    // Room for two lines, so a count and the page's marks
                    // never resize the panel.
                    label->setMinimumHeight(2 * fontMetrics().height());
                    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                }
                if (c.role == PanelRole::AddressesLabel) addressesLabel_ = label;
                widget = label;
                break;
            }
            case PanelControlKind::Edit:
                text_ = new QLineEdit(this);
                text_->setObjectName(kFindTextName);
                text_->setPlaceholderText(ToQString(c.hint));
                widget = text_;
                break;
            case PanelControlKind::Radio: {
                auto* radio = new QRadioButton(ToQString(c.text), this);
                radio->setObjectName(FindKindObjectName(*c.findKind));
                radio->setChecked(c.checked);
                kindGroup->addButton(radio);
                kinds_[*c.findKind] = radio;
                widget = radio;
                break;
            }
            case PanelControlKind::Spin: {
                auto* box = new QSpinBox(this);
                const bool from = c.control == FindControl::MoraeFrom;
                box->setObjectName(from ? kFindMoraeFromName : kFindMoraeToName);
                box->setRange(0, kFindMoraeLimit);
                box->setSpecialValueText(ToQString(c.text));  // shown for 0
                (from ? moraeFrom_ : moraeTo_) = box;
                widget = box;
                break;
            }
            case PanelControlKind::Button: {
                auto* button = new QPushButton(ToQString(c.text), this);
                // Enter on a focused button presses it; elsewhere in the
                // panel it finds, as the default button (set with the kind)
                // shows.
                button->setAutoDefault(true);
                buttons_[*c.control] = button;
                widget = button;
                break;
            }
            case PanelControlKind::List:
                addresses_ = new QListWidget(this);
                addresses_->setObjectName(kFindAddressesName);
                addresses_->setMinimumHeight(6 * fontMetrics().height());
                widget = addresses_;
                break;
            case PanelControlKind::Table:
                break;  // the shortlist's; the panel has none
        }
        widgets.push_back(widget);
    }
    // The morae box after 〜 is named by it.
    moraeTo_->setAccessibleName(ToQString(kFindPanel.Find(PanelRole::MoraeToLabel)->text));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const std::string_view buddy = kFindPanel.controls[i].buddy;
        if (buddy.empty()) continue;
        for (std::size_t j = 0; j < widgets.size(); ++j) {
            if (kFindPanel.controls[j].name == buddy)
                static_cast<QLabel*>(widgets[i])->setBuddy(widgets[j]);
        }
    }
    for (const auto& [which, button] : buttons_) {
        connect(button, &QPushButton::clicked, this, [this, which] { commands_.Press(which); });
    }
    connect(addresses_, &QListWidget::activated, this, [this](const QModelIndex& index) {
        if (index.row() >= 0) commands_.OpenAddress(std::size_t(index.row()));
    });

    BuildLayout(this, kFindPanel, widgets);

    // Tab goes through the question, then what to do with it, then the list:
    // the description's tab stops, which are in its order (the kinds one
    // group, which Qt enters on the checked radio).
    std::vector<QWidget*> chain;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (kFindPanel.controls[i].tabOrder >= 0) chain.push_back(widgets[i]);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    progress_ = new QTimer(this);
    progress_->setInterval(static_cast<int>(kProgressTick.count()));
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

// Falls back to the first kind if no radio is checked, so a question always has one.
FindKind FindPanel::Kind() const {
    for (const auto& [kind, radio] : kinds_) {
        if (radio->isChecked()) return kind;
    }
    return kFindKinds[0].kind;
}

void FindPanel::FindEveryAddress(const QString& name) {
    commands_.Open();
    text_->setText(name);
    kinds_.at(FindKind::Where)->setChecked(true);  // its controls follow the kind
    commands_.Find(true);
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
    // The callback may run on the worker's thread, where no control may be touched. It therefore
    // only queues a call to Take, with its own copy of the outcome, since the reference need not
    // last until the call is run.
    worker_.Start(job, [this](const FindOutcome& outcome) {
        // Back on the window's thread; dropped if the panel is gone.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Take(outcome); }, Qt::QueuedConnection);
    });
    progress_->start();
}

// An outcome queued before the stop can still reach Take afterwards, so Accept may be handed the
// answer to a search that is no longer wanted.
void FindPanel::StopSearch() {
    worker_.Stop();
    progress_->stop();
}

void FindPanel::Take(const FindOutcome& outcome) {
    // Accept runs before the signal is sent, so whoever listens finds the panel already brought up
    // to date.
    emit answerArrived(commands_.Accept(outcome));
}

void FindPanel::PollProgress() {
    // Take does not stop the timer, so it stops here on the first tick after a search has ended.
    if (!Session().Busy()) {
        progress_->stop();
        return;
    }
    commands_.Progress(Session().Running(), worker_.Searched());
}

// The marks lie row by row: column 2 of row 1 is at kPageColumns + 2. Each cell is set, marked or
// not, which also clears the marks of the page before.
void FindPanel::ShowMarks(const FindMarks& marks) {
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            grid_.SetMarked(column, row, marks[std::size_t(row * kPageColumns + column)]);
        }
    }
}

void FindPanel::ShowLine(std::u16string_view text) {
    const QString line = ToQString(text);
    // An unchanged line is left alone so that a screen reader does not say it again. Both
    // properties are compared, because the two are set separately below.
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
    // Selects the first address so that Enter works as soon as the list has the focus; an empty
    // list has no row to select.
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
            // The label is greyed with its list, as it is the list's buddy.
            addressesLabel_->setEnabled(enabled);
            break;
        default:
            // Controls not named above must be buttons: at() throws for one that is not in the
            // map, where [] would add a null pointer and then use it.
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
    // The panel was the active window until now, so the grid's own window must be activated before
    // the focus set below can receive keys.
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
