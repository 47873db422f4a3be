#include "qtfrmludrin.h"

#include <qdrawutil.h>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>
#include <string>

#include "application.h"
#include "namegrid.h"
#include "qttext.h"

namespace ludrin::qt {

namespace {

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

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
    std::string_view label;
    std::string_view control;
};
constexpr LabelFor kLabels[] = {{"LblPage", "EdtPage"}};

}  // namespace

QFont FormFont(const FormDesc& form) {
    QFont font;
    font.setFamilies({ToQString(form.fontFamily), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Droid Sans Fallback")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(form.fontPixelHeight);
    return font;
}

QtFrmLudrin::QtFrmLudrin(QWidget* parent) : QWidget(parent) {
    const FormDesc& form = kFrmLudrinForm;
    setObjectName(Name(form.name));
    setWindowTitle(ToQString(form.caption));
    setFont(FormFont(form));
    // resize, not setFixedSize: the window stays sizeable and, with no
    // layout, resizing moves nothing.
    resize(form.clientWidth, form.clientHeight);

    BuildControls(form);
    SetTabOrder(form);
    // Handlers are bound only now, so the initial checked state runs none.
    BindHandlers(form);

    edtPage_->setFocus();
    edtPage_->selectAll();
}

void QtFrmLudrin::BuildControls(const FormDesc& form) {
    for (const ControlDesc& c : form.controls) {
        QWidget* parent = c.parent.empty() ? this : controls_.at(c.parent);
        const QString text = ToQString(c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::Label:
                widget = new QLabel(text, parent);
                break;
            case ControlKind::Edit:
                widget = edtPage_ = new QLineEdit(text, parent);
                // The text is only judged when a command reads it, so the box
                // takes any length; Qt stops at 32767 characters unless told.
                edtPage_->setMaxLength(std::numeric_limits<int>::max());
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
                widget = sgrNames_ =
                    new NameGrid(form.grid.columns, form.grid.rows, form.grid.ColumnPitch(),
                                 form.grid.RowPitch(), parent);
                break;
        }
        widget->setObjectName(Name(c.name));
        widget->setGeometry(c.left, c.top, c.width, c.height);
        if (!c.hint.empty()) {
            widget->setToolTip(ToQString(c.hint));
            widget->setToolTipDuration(kToolTipShowMs);
        }
        if (!text.isEmpty()) widget->setAccessibleName(text);
        controls_[c.name] = widget;
    }

    for (const LabelFor& l : kLabels) {
        auto* label = qobject_cast<QLabel*>(controls_.at(l.label));
        QWidget* control = controls_.at(l.control);
        label->setBuddy(control);
        control->setAccessibleName(label->text());
    }
    // The grid has no label of its own; it is what the window is about.
    sgrNames_->setAccessibleName(windowTitle());

    const char* const radioNames[] = {"RadMale", "RadFemale", "RadRandom"};
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        radios_[i] = qobject_cast<QRadioButton*>(controls_.at(radioNames[i]));
    }
    for (auto& [group, radios] : radioGroups_) {
        std::stable_sort(radios.begin(), radios.end(), [&form](QRadioButton* a, QRadioButton* b) {
            return form.Find(a->objectName().toStdString())->tabOrder <
                   form.Find(b->objectName().toStdString())->tabOrder;
        });
        UpdateRadioTabStops(group);
    }
}

void QtFrmLudrin::SetTabOrder(const FormDesc& form) {
    // One chain for the whole window: a group's buttons take its place.
    std::vector<QWidget*> chain;
    for (const ControlDesc* c : TabStops(form, "")) {
        if (c->kind == ControlKind::GroupBox) {
            for (const ControlDesc* child : TabStops(form, c->name)) {
                chain.push_back(controls_.at(child->name));
            }
        } else {
            chain.push_back(controls_.at(c->name));
        }
    }
    for (const ControlDesc& c : form.controls) {
        if (c.tabOrder < 0) controls_.at(c.name)->setFocusPolicy(Qt::NoFocus);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void QtFrmLudrin::BindHandlers(const FormDesc& form) {
    for (auto& [group, radios] : radioGroups_) {
        for (QRadioButton* radio : radios) {
            connect(radio, &QAbstractButton::toggled, this,
                    [this, group = group] { UpdateRadioTabStops(group); });
        }
    }
    for (const ControlDesc& c : form.controls) {
        if (c.onClick == Handler::None) continue;
        auto* button = qobject_cast<QAbstractButton*>(controls_.at(c.name));
        if (button == nullptr) continue;
        const Handler handler = c.onClick;
        if (c.kind == ControlKind::Radio) {
            // A radio button's handler runs only when it becomes checked:
            // once per arrow key, never for a click on the checked one.
            connect(button, &QAbstractButton::toggled, this, [this, handler](bool checked) {
                if (checked) Run(handler);
            });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, handler] { Run(handler); });
        }
    }
}

void QtFrmLudrin::Run(Handler handler) {
    // No exception may cross Qt's event dispatch: the error box is shown here.
    frm_.InvokeGuarded(handler,
                       [this](const std::u16string& text) { ShowErrorBox(this, ToQString(text)); });
    emit handlerRan(handler);
}

void QtFrmLudrin::UpdateRadioTabStops(QWidget* group) {
    // Tab enters a group on its checked button only. Qt narrows the tab stops
    // itself, but only once the group has had focus.
    for (QRadioButton* radio : radioGroups_.at(group)) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void QtFrmLudrin::MoveInGroup(QRadioButton* from, int step) {
    const std::vector<QRadioButton*>& radios = radioGroups_.at(from->parentWidget());
    const auto count = static_cast<int>(radios.size());
    const auto at =
        static_cast<int>(std::find(radios.begin(), radios.end(), from) - radios.begin());
    QRadioButton* to = radios[static_cast<std::size_t>((at + step + count) % count)];
    to->setFocus(Qt::OtherFocusReason);
    to->setChecked(true);  // runs the handler when it was not checked yet
}

bool QtFrmLudrin::eventFilter(QObject* watched, QEvent* event) {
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

std::u16string QtFrmLudrin::PageText() const {
    return ToU16(edtPage_->text());
}

void QtFrmLudrin::SetPageText(std::u16string_view text) {
    edtPage_->setText(ToQString(text));
}

bool QtFrmLudrin::Checked(RadioButton radio) const {
    return radios_.at(static_cast<std::size_t>(radio))->isChecked();
}

void QtFrmLudrin::SetCell(int column, int row, std::u16string_view text) {
    sgrNames_->SetCell(column, row, ToQString(text));
}

}  // namespace ludrin::qt
