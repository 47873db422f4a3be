// SPDX-License-Identifier: MIT
#include "ui/qt/main_window.h"

#include <qdrawutil.h>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <string>

#include "ui/core/error_box.h"
#include "ui/core/form_description.h"
#include "ui/core/hint_timing.h"
#include "ui/core/name_view.h"
#include "ui/core/tab_stop.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/grid_menu.h"
#include "ui/qt/menu_bar.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// A group box drawn as the form lays it out: an etched frame whose top line
// runs through the middle of the title, the title in the form's own font.
// Qt's Fusion style starts the frame below a whole title line, which runs it
// into the buttons placed at the group's top.
class GroupFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
        qDrawShadeRect(&painter, frame, palette(), true, 1);
        const QString text = title();
        if (text.isEmpty()) return;
        QRect label(8, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.fillRect(label, palette().window());
        style()->drawItemText(&painter, label, Qt::AlignCenter | Qt::TextHideMnemonic, palette(),
                              isEnabled(), text, QPalette::WindowText);
    }
};

// Labels that name another control for screen readers.
struct LabelFor {
    Role label;
    Role control;
};
constexpr LabelFor kLabels[] = {{Role::PageLabel, Role::PageBox}};

}  // namespace

QString ObjectName(Role role) {
    // The role's own name with a small first letter: NameGrid is "nameGrid".
    if (role == Role::None) return {};
    QString name = QString::fromLatin1(NameOf(role).data(), qsizetype(NameOf(role).size()));
    name[0] = name[0].toLower();
    return name;
}

QFont FormFont(const FormDesc& form) {
    QFont font;
    font.setFamilies({ToQString(form.fontFamily), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Droid Sans Fallback")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(form.fontPixelHeight);
    return font;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    const FormDesc& form = kMainForm;
    setObjectName(kMainWindowName);
    setWindowTitle(ToQString(WindowTitle(form)));
    setFont(FormFont(form));
    // The form's client area is a widget of its own under the menu bar, its
    // size fixed: the window grows by the bar and every control keeps its
    // place in the form.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("form"));
    client_->setFixedSize(form.clientWidth, form.clientHeight);

    BuildControls(form);
    SetTabOrder(form);
    // Commands are bound only now, so the initial checked state runs none.
    BindCommands(form);
    // The language's view until the user or the settings choose otherwise.
    grid_->SetReadingsShown(ReadingsShownByDefault(japanese_));
    gridMenu_ = new GridMenu(
        grid_, [this](GridAction action) { RunGridAction(action); },
        [this](GridAction action) { return CanRun(action); });
    BuildMenuBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    // resize, not setFixedSize: the window stays sizeable, and resizing
    // moves nothing in the form.
    resize(form.clientWidth, form.clientHeight + menuBar_->sizeHint().height());
    // F3 and Shift+F3 ask the find panel's question again, once one stands;
    // Esc stops its search. The find's commands decide.
    using FindKey = FindKeyPress::Key;
    const std::pair<QKeySequence, FindKeyPress> findKeys[] = {
        {QKeySequence(Qt::Key_F3), {FindKey::F3}},
        {QKeySequence(Qt::ShiftModifier | Qt::Key_F3), {FindKey::F3, 0, false, true}},
        {QKeySequence(Qt::Key_Escape), {FindKey::Escape}},
    };
    for (const auto& [sequence, press] : findKeys) {
        auto* key = new QShortcut(sequence, this);
        connect(key, &QShortcut::activated, this, [this, press] {
            if (findPanel_ != nullptr) findPanel_->MainWindowKey(press);
        });
    }

    pageBox_->setFocus();
    pageBox_->selectAll();
}

void MainWindow::BuildControls(const FormDesc& form) {
    for (const ControlDesc& c : form.controls) {
        QWidget* parent = c.parent.empty() ? client_ : controls_.at(c.parent);
        const QString text = ToQString(c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::Label:
                widget = new QLabel(text, parent);
                break;
            case ControlKind::Edit:
                // The text comes after construction: text given to Qt's
                // constructor is first shaped in the application's default
                // font, not the window's, which loads that font's glyphs and
                // shaping tables at start-up only to throw the result away.
                widget = pageBox_ = new QLineEdit(parent);
                // The text is only judged when a command reads it, so the box
                // takes any length; Qt stops at 32767 characters unless told.
                pageBox_->setMaxLength(std::numeric_limits<int>::max());
                pageBox_->setText(text);
                break;
            case ControlKind::Button: {
                auto* button = new QPushButton(text, parent);
                // Outside a dialog Qt's buttons ignore Enter; these click on it.
                button->setAutoDefault(true);
                widget = button;
                break;
            }
            case ControlKind::GroupBox:
                widget = new GroupFrame(text, parent);
                widget->setFocusPolicy(Qt::NoFocus);
                break;
            case ControlKind::Radio: {
                auto* radio = new QRadioButton(text, parent);
                radio->setChecked(c.checked);
                radio->installEventFilter(this);
                radioGroups_[parent].push_back(radio);
                widget = radio;
                break;
            }
            case ControlKind::Grid:
                widget = grid_ =
                    new NameGrid(form.grid.columns, form.grid.rows, form.grid.ColumnPitch(),
                                 form.grid.RowPitch(), parent);
                break;
        }
        widget->setObjectName(ObjectName(c.role));
        widget->setGeometry(c.left, c.top, c.width, c.height);
        if (!c.hint.empty()) {
            widget->setToolTip(ToQString(c.hint));
            widget->setToolTipDuration(kToolTipShowMs);
        }
        if (!text.isEmpty()) widget->setAccessibleName(text);
        controls_[c.name] = widget;
        if (c.role != Role::None) byRole_[c.role] = widget;
        descOf_[widget] = &c;
    }
    // The radios' own width, now that they have the window's font and text.
    const std::vector<ControlBox> boxes = LayOut(form, [this](const ControlDesc& c) {
        return c.kind == ControlKind::Radio ? controls_.at(c.name)->sizeHint().width() : c.width;
    });
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlBox& b = boxes[i];
        controls_.at(form.controls[i].name)->setGeometry(b.left, b.top, b.width, b.height);
    }

    for (const LabelFor& l : kLabels) {
        auto* label = qobject_cast<QLabel*>(byRole_.at(l.label));
        QWidget* control = byRole_.at(l.control);
        label->setBuddy(control);
        control->setAccessibleName(label->text());
    }
    // The grid has no label of its own; it is what the window is about.
    grid_->setAccessibleName(windowTitle());

    for (auto& [group, radios] : radioGroups_) {
        std::stable_sort(radios.begin(), radios.end(), [this](QRadioButton* a, QRadioButton* b) {
            return descOf_.at(a)->tabOrder < descOf_.at(b)->tabOrder;
        });
        UpdateRadioTabStops(group);
    }
}

void MainWindow::SetTabOrder(const FormDesc& form) {
    std::vector<QWidget*> chain;
    for (const ControlDesc* c : TabChain(form)) chain.push_back(controls_.at(c->name));
    for (const ControlDesc& c : form.controls) {
        if (c.tabOrder < 0) controls_.at(c.name)->setFocusPolicy(Qt::NoFocus);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::BindCommands(const FormDesc& form) {
    for (auto& [group, radios] : radioGroups_) {
        for (QRadioButton* radio : radios) {
            connect(radio, &QAbstractButton::toggled, this,
                    [this, group = group] { UpdateRadioTabStops(group); });
        }
    }
    for (const ControlDesc& c : form.controls) {
        if (c.onClick == Command::None) continue;
        auto* button = qobject_cast<QAbstractButton*>(controls_.at(c.name));
        if (button == nullptr) continue;
        const Command command = c.onClick;
        if (c.kind == ControlKind::Radio) {
            // A radio button's command runs only when it becomes checked:
            // once per arrow key, never for a click on the checked one.
            connect(button, &QAbstractButton::toggled, this, [this, command](bool checked) {
                if (checked) Run(command);
            });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, command] { Run(command); });
        }
    }
}

void MainWindow::Run(Command command) {
    // No exception may cross Qt's event dispatch: the error box is shown here.
    commands_.RunGuarded(
        command, [this](const std::u16string& text) { ShowErrorBox(this, ToQString(text)); });
    PageFilled();
    emit commandRan(command);
}

void MainWindow::OpenFind() {
    if (findPanel_ == nullptr) findPanel_ = new FindPanel(commands_, *grid_, this);
    findPanel_->Open();
}

void MainWindow::PageFilled() {
    if (findPanel_ != nullptr) findPanel_->PageFilled();
}

void MainWindow::SetSettings(QSettings* settings) {
    settings_ = settings;
    if (settings_ == nullptr) return;
    const QVariant stored = settings_->value(QString::fromLatin1(kReadingsShownKey));
    const std::u16string text = ToU16(stored.toString());
    const ReadingsChoice choice = ReadStoredReadingsShown(
        stored.isValid() ? std::optional<std::u16string_view>(text) : std::nullopt, japanese_);
    // A file that does not read is left as it is, like a value that does not.
    settingsWritable_ = choice.writable && settings_->status() == QSettings::NoError;
    grid_->SetReadingsShown(choice.shown);
    gridMenu_->Action(GridAction::ShowReadings)->setChecked(choice.shown);
}

void MainWindow::SetReadingsShown(bool shown) {
    grid_->SetReadingsShown(shown);
    gridMenu_->Action(GridAction::ShowReadings)->setChecked(shown);
    if (settings_ != nullptr && settingsWritable_) {
        // QSettings writes the whole file anew and renames it into place.
        settings_->setValue(QString::fromLatin1(kReadingsShownKey),
                            ToQString(StoredReadingsShown(shown)));
        settings_->sync();
    }
}

void MainWindow::UpdateRadioTabStops(QWidget* group) {
    // Tab enters a group on its checked button only. Qt narrows the tab stops
    // itself, but only once the group has had focus.
    for (QRadioButton* radio : radioGroups_.at(group)) {
        radio->setFocusPolicy(IsTabStop(*descOf_.at(radio), radio->isChecked()) ? Qt::StrongFocus
                                                                                : Qt::ClickFocus);
    }
}

void MainWindow::MoveInGroup(QRadioButton* from, int step) {
    const std::vector<QRadioButton*>& radios = radioGroups_.at(from->parentWidget());
    const auto count = static_cast<int>(radios.size());
    const auto at =
        static_cast<int>(std::find(radios.begin(), radios.end(), from) - radios.begin());
    QRadioButton* to = radios[static_cast<std::size_t>((at + step + count) % count)];
    to->setFocus(Qt::OtherFocusReason);
    to->setChecked(true);  // runs its command when it was not checked yet
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt's arrow keys search the group by position and stop at its ends; here
    // every arrow moves round the group in tab order.
    if (event->type() == QEvent::KeyPress) {
        auto* radio = qobject_cast<QRadioButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (radio != nullptr && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
                case Qt::Key_Left:
                case Qt::Key_Up:
                    MoveInGroup(radio, -1);
                    return true;
                case Qt::Key_Right:
                case Qt::Key_Down:
                    MoveInGroup(radio, +1);
                    return true;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::u16string MainWindow::PageText() const {
    return ToU16(pageBox_->text());
}

void MainWindow::SetPageText(std::u16string_view text) {
    pageBox_->setText(ToQString(text));
}

bool MainWindow::IsChecked(Role radio) const {
    const auto* button = qobject_cast<const QRadioButton*>(byRole_.at(radio));
    return button != nullptr && button->isChecked();
}

void MainWindow::SetCell(int column, int row, const NameCell& cell) {
    grid_->SetCell(column, row, cell);
}

void MainWindow::CheckRadio(Role radio) {
    auto* button = qobject_cast<QRadioButton*>(byRole_.at(radio));
    {
        const QSignalBlocker quiet(button);  // the radio's command is not run
        button->setChecked(true);
    }
    UpdateRadioTabStops(button->parentWidget());
}

}  // namespace ludrin::qt
