// SPDX-License-Identifier: MIT
// The Qt main window driven as a user drives it: clicks, keys, the pointer.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>
#include "tests/support/qt_patience.h"

#include "engine/error.h"
#include "tests/support/expected_pages.h"
#include "tests/support/window_cases.h"
#include "ui/core/copy_text.h"
#include "ui/core/form_description.h"
#include "ui/core/hint_timing.h"
#include "ui/core/page_commands.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"
#include "ui/qt/menu_bar.h"
#include "ui/qt/qt_text.h"

using ludrin::ControlDesc;
using ludrin::ControlKind;
using ludrin::Gender;
using ludrin::kMainForm;
using ludrin::Role;
using ludrin::qt::kMainWindowName;
using ludrin::qt::MainWindow;
using ludrin::qt::ObjectName;
using ludrin::qt::ToQString;
namespace testing_window = ludrin::testing_window;

namespace {

// Fixed time that init() gives each window as its clock. The random-page command takes its page
// from the clock, so the "randomize" row and the error test can expect 1149515519; a real clock
// would give a page no row could name.
constexpr ludrin::TimeOfDay kNoon{12, 34, 56, 789};  // page 1149515519

using Page = std::array<QString, ludrin::kPageRows * ludrin::kPageColumns>;

// Converts the shared expected names to QString in the same order, by row and then by column, that
// Cells() uses. A whole page can then be compared with one QCOMPARE.
Page Expected(int page, Gender gender) {
    const auto names = ludrin::testing_pages::ExpectedPage(page, gender);
    Page out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ToQString(names[i]);
    return out;
}

// Passes the length explicitly because a string_view need not end in a null character.
QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// One step of a pointer-and-keyboard gesture on the grid.
struct Gesture {
    // Decides which fields Perform() reads: column and row for a Click, key for a Key. The
    // modifiers count for both.
    enum Kind { Click, Key } kind;
    int column = 0, row = 0;        // Click
    Qt::Key key = Qt::Key_unknown;  // Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Gestures = std::vector<Gesture>;

// Fills the struct by position, as PressKey() does, so a change to the order of Gesture's fields
// must be repeated in both. The column comes before the row here, the reverse of
// QTableWidget::item(row, column).
Gesture ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {Gesture::Click, column, row, Qt::Key_unknown, modifiers};
}
Gesture PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {Gesture::Key, 0, 0, key, modifiers};
}

// There is no default case, so a compiler that checks enum switches can report an arrow added
// later. The return after the switch covers a value outside the listed ones.
Qt::Key KeyOf(testing_window::Arrow arrow) {
    switch (arrow) {
        case testing_window::Arrow::Left:
            return Qt::Key_Left;
        case testing_window::Arrow::Up:
            return Qt::Key_Up;
        case testing_window::Arrow::Right:
            return Qt::Key_Right;
        case testing_window::Arrow::Down:
            return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

// Turns the shared selection cases into Qt gestures one for one, in the same order. The order
// matters, because a Shift click or a Shift arrow extends from where the earlier steps left the
// selection.
Gestures GesturesOf(const std::vector<testing_window::GridGesture>& steps) {
    using G = testing_window::GridGesture;
    Gestures out;
    for (const G& g : steps) {
        switch (g.kind) {
            case G::Click:
                out.push_back(ClickCell(g.column, g.row));
                break;
            case G::ShiftClick:
                out.push_back(ClickCell(g.column, g.row, Qt::ShiftModifier));
                break;
            case G::ControlClick:
                out.push_back(ClickCell(g.column, g.row, Qt::ControlModifier));
                break;
            case G::Key:
                out.push_back(PressKey(KeyOf(g.arrow)));
                break;
            case G::ShiftKey:
                out.push_back(PressKey(KeyOf(g.arrow), Qt::ShiftModifier));
                break;
        }
    }
    return out;
}

}  // namespace

// Data columns carry their values through Qt's meta-type system, so addColumn and QFETCH need
// these declarations for the two types. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Gestures)
Q_DECLARE_METATYPE(ludrin::Role)

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // A new window for each test function and each data row, made in init() and dropped in
    // cleanup(), so no page, gender or selection carries over from one row to the next.
    std::unique_ptr<MainWindow> form_;
    // Records each commandRan signal of the window. Tests read its count to prove that an action
    // ran one command or none.
    std::unique_ptr<QSignalSpy> commandsRun_;

    // Looks a child up by object name and by type, so a control of the wrong class counts as
    // missing too. qFatal ends the whole test program, which is why callers use the result without
    // a null check.
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        T* widget = form_->findChild<T*>(name);
        if (widget == nullptr) qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // Goes through the form description first, so a role that is not described and a described
    // control that was not built give different messages.
    template <typename T = QWidget>
    T* Control(Role role) const {
        const ControlDesc* c = kMainForm.Find(role);
        if (c == nullptr) qFatal("no control for role %d", int(role));
        return Control<T>(ObjectName(c->role));
    }
    QLineEdit* PageBox() const { return Control<QLineEdit>(Role::PageBox); }
    QTableWidget* Grid() const { return Control<QTableWidget>(Role::NameGrid); }

    // Reads the grid into the order Expected() uses: the cell in column 1 of row 2 lands at 2 *
    // kPageColumns + 1. item() returns null for a cell that has no item, so this relies on the
    // window giving each cell one, even while the grid is blank.
    Page Cells() const {
        Page out;
        for (int row = 0; row < ludrin::kPageRows; ++row) {
            for (int column = 0; column < ludrin::kPageColumns; ++column) {
                out[std::size_t(row * ludrin::kPageColumns + column)] =
                    Grid()->item(row, column)->text();
            }
        }
        return out;
    }

    // Replaces the page text by keys, as a user would, and runs no command itself. The last check
    // proves that the box took the text unchanged. A failing QCOMPARE returns from this helper
    // only, so the calling test may go on after the failure is recorded.
    void TypePage(const QString& text) const {
        QLineEdit* box = PageBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }

    // The item's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the grid around it.
    void ClickCellOf(const Gesture& g) const {
        QTableWidget* grid = Grid();
        const QRect cell = grid->visualItemRect(grid->item(g.row, g.column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, g.modifiers, cell.center());
    }

    // Plays the steps on one grid without resetting anything between them: each starts from the
    // current cell and selection the step before it left.
    void Perform(const Gestures& gestures) const {
        for (const Gesture& g : gestures) {
            if (g.kind == Gesture::Click) {
                ClickCellOf(g);
            } else {
                QTest::keyClick(Grid(), g.key, g.modifiers);
            }
        }
    }

    // Rests the pointer on a control, as a user does to read its hint.
    void Hover(QWidget* widget) const { QTest::mouseMove(widget, widget->rect().center()); }

  private slots:
    // Runs once, before the first window exists, because the style, fonts and translations of a Qt
    // application are shared by all its windows. Registering Command lets a QSignalSpy store
    // signal arguments of that type.
    void initTestCase() {
        ludrin::qt::SetUpApplication();
        qRegisterMetaType<ludrin::Command>();
    }

    // Runs before each test function and each data row. The clock is replaced before any command
    // can read it. The wait matters because QApplication::focusWidget() and key handling depend on
    // the window being active; if it fails, Qt Test skips the test function.
    void init() {
        form_ = std::make_unique<MainWindow>();
        form_->SetClock([] { return kNoon; });
        commandsRun_ = std::make_unique<QSignalSpy>(form_.get(), &MainWindow::commandRan);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), ludrin::testing::kPatienceMs));
    }

    // The tooltip belongs to the application and not to the window, so one left showing could be
    // taken for the next test's. The spy goes before the window it watches.
    void cleanup() {
        QToolTip::hideText();
        commandsRun_.reset();
        form_.reset();
    }

    // --- The form against its description -----------------------------------

    void controlsFollowTheDescription_data() {
        // One row for each described control, so a failure names the control and the remaining
        // ones are still checked. everyControlHasAnAccessibleName_data() uses the same rows.
        QTest::addColumn<Role>("role");
        for (const ControlDesc& c : kMainForm.controls) {
            QTest::newRow(qPrintable(ObjectName(c.role))) << c.role;
        }
    }

    void controlsFollowTheDescription() {
        QFETCH(Role, role);
        // The role comes from kMainForm.controls by way of the data rows, so Find() has an entry
        // to return.
        const ControlDesc& c = *kMainForm.Find(role);
        QWidget* widget = Control(role);

        // The form's own controls sit in its client area, under the menu bar.
        const QString parent =
            c.parent.empty() ? QStringLiteral("form") : ObjectName(kMainForm.Find(c.parent)->role);
        // The description names a parent by its own name, so the parent is looked up first and
        // then turned into the object name the window uses. A control without a parent sits in the
        // client widget, called "form", and the window is one level above that.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        if (c.parent.empty()) QCOMPARE(widget->parentWidget()->parentWidget(), form_.get());
        // The form's object names stay in the Designer file: a screen
        // reader sees the program's own.
        QVERIFY(form_->findChild<QWidget*>(Name(c.name)) == nullptr);
        // A widget's geometry is relative to its parent, so the description's left and top count
        // from the group box for a control inside one, and from the client area for the others.
        QCOMPARE(widget->geometry(), QRect(c.left, c.top, c.width, c.height));
        QCOMPARE(widget->toolTip(), ToQString(c.hint));
        if (!c.hint.empty()) QCOMPARE(widget->toolTipDuration(), ludrin::kToolTipShowMs);
        QCOMPARE(widget->font(), form_->font());  // no control has a font of its own

        const QString text = ToQString(c.text);
        switch (c.kind) {
            case ControlKind::Label:
                QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
                // A label that took focus would add a stop to the Tab order and could take the
                // focus away from the page box on a click.
                QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
                break;
            case ControlKind::Edit:
                QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), text);
                break;
            case ControlKind::Button:
                QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
                // No button claims Enter for the window. enterAndEscapeInThePageBoxDoNothing()
                // checks the same rule through the keys.
                QVERIFY(!qobject_cast<QPushButton*>(widget)->isDefault());
                break;
            case ControlKind::GroupBox:
                QCOMPARE(qobject_cast<QGroupBox*>(widget)->title(), text);
                break;
            case ControlKind::Radio:
                QCOMPARE(qobject_cast<QRadioButton*>(widget)->text(), text);
                QCOMPARE(qobject_cast<QRadioButton*>(widget)->isChecked(), c.checked);
                break;
            case ControlKind::Grid: {
                auto* grid = qobject_cast<QTableWidget*>(widget);
                QVERIFY(grid != nullptr);
                QCOMPARE(grid->columnCount(), kMainForm.grid.columns);
                QCOMPARE(grid->rowCount(), kMainForm.grid.rows);
                QVERIFY(!grid->horizontalHeader()->isVisible());
                QVERIFY(!grid->verticalHeader()->isVisible());
                QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
                // Contiguous selection keeps the selected cells in one rectangle, which is what
                // lets selectAndCopy() expect a single range.
                QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
                break;
            }
        }
    }

    void windowFollowsTheDescription() {
        QVERIFY(form_->objectName() != Name(kMainForm.name));
        QCOMPARE(form_->windowTitle(), ToQString(kMainForm.caption));
        // The form's client area is the description's, under the menu bar;
        // the window is as much taller as the bar.
        const int bar = form_->Menus()->height();
        // With a height of 0 the checks below would still hold for a window whose menu bar takes
        // no space, so the height is checked first.
        QVERIFY(bar > 0);
        QCOMPARE(form_->Menus()->geometry(), QRect(0, 0, kMainForm.clientWidth, bar));
        QCOMPARE(form_->Client()->geometry(),
                 QRect(0, bar, kMainForm.clientWidth, kMainForm.clientHeight));
        QCOMPARE(form_->size(), QSize(kMainForm.clientWidth, kMainForm.clientHeight + bar));
        QCOMPARE(form_->font().pixelSize(), kMainForm.fontPixelHeight);
        // The description's family must come first. The families after it are fallbacks, which Qt
        // tries for characters the first one lacks.
        QCOMPARE(form_->font().families().front(), ToQString(kMainForm.fontFamily));

        // Some family of the form's font must draw Japanese, or the names
        // show as empty boxes.
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        // One family that supports Japanese is enough, wherever it stands in the list, because Qt
        // falls back along the list for missing characters.
        bool drawsJapanese = false;
        for (const QString& family : form_->font().families()) {
            drawsJapanese = drawsJapanese || japanese.contains(family);
        }
        QVERIFY2(drawsJapanese, "no Japanese font among the form's families");

        // Sizeable, and resizing moves nothing.
        QVERIFY(form_->minimumSize() != form_->maximumSize());
        // Holds the rectangles in the order of kMainForm.controls, so index i means the same
        // control before and after the resize.
        std::vector<QRect> before;
        for (const ControlDesc& c : kMainForm.controls) {
            before.push_back(Control(c.role)->geometry());
        }
        // The window system may apply a new size later than the call, so the size is polled before
        // any control is measured again.
        form_->resize(700, 500);
        QTRY_COMPARE(form_->size(), QSize(700, 500));
        for (std::size_t i = 0; i < kMainForm.controls.size(); ++i) {
            QCOMPARE(Control(kMainForm.controls[i].role)->geometry(), before[i]);
        }
        QCOMPARE(form_->Client()->pos(), QPoint(0, bar));
    }

    // Positions start at 0 and grow by one pitch, so column 3 begins at 3 * ColumnPitch(). With
    // the first cell at the origin and the last one inside the viewport, the cells between them
    // are in view too.
    void gridShowsAllCellsWithoutScrollBars() {
        QTableWidget* grid = Grid();
        const auto& g = kMainForm.grid;
        for (int column = 0; column < g.columns; ++column) {
            QCOMPARE(grid->columnViewportPosition(column), column * g.ColumnPitch());
            QCOMPARE(grid->columnWidth(column), g.ColumnPitch());
        }
        for (int row = 0; row < g.rows; ++row) {
            QCOMPARE(grid->rowViewportPosition(row), row * g.RowPitch());
            QCOMPARE(grid->rowHeight(row), g.RowPitch());
        }
        const QRect last = grid->visualItemRect(grid->item(g.rows - 1, g.columns - 1));
        QVERIFY(grid->viewport()->rect().contains(last));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(!grid->verticalScrollBar()->isVisible());
    }

    // The box already says 0, but the grid stays blank until a command runs. The page text is
    // selected, so the first digit typed replaces it.
    void startsEmptyOnPageZeroWithFocusInThePageBox() {
        // Page{} holds null strings, and QString treats a null and an empty string as equal, so
        // this matches cells whose text is empty.
        QCOMPARE(Cells(), Page{});
        QCOMPARE(PageBox()->text(), QStringLiteral("0"));
        QCOMPARE(PageBox()->selectedText(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), PageBox());
        QVERIFY(Control<QRadioButton>(Role::MaleRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(Role::FemaleRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(Role::NoGenderRadio)->isChecked());
        QCOMPARE(Grid()->currentRow(), 0);
        QCOMPARE(Grid()->currentColumn(), 0);
        QCOMPARE(Grid()->selectedItems(), QList<QTableWidgetItem*>{Grid()->item(0, 0)});
        QCOMPARE(commandsRun_->count(), 0);  // building the window ran no command
    }

    void undoInTheUntouchedPageBoxKeepsItsText() {
        // The starting page is not an edit of the user's: Ctrl+Z has nothing
        // to take back.
        QTest::keyClick(PageBox(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(PageBox()->text(), QStringLiteral("0"));
        // QLineEdit sets this flag when the user edits and clears it when the program calls
        // setText(), so false means the undo key changed nothing either.
        QVERIFY(!PageBox()->isModified());
    }

    // Starts from the page box, which has the focus in a new window, and follows the shared walk
    // for a form with the male button checked. The checked button matters because Tab enters a
    // radio group there.
    void tabOrderRunsThroughTheControls() {
        const std::vector<Role> forward = testing_window::TabWalk(Role::MaleRadio);
        for (Role next : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Control(next));
        }
        // The focus is already on the last stop, so the way back begins one before it: with 4
        // stops the indexes run 2, 1, 0. The index is signed so that it can reach -1 and end the
        // loop; an unsigned one would wrap round.
        for (auto i = std::ptrdiff_t(forward.size()) - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), Control(forward[std::size_t(i)]));
        }
    }

    // --- Commands ---------------------------------------------------------------

    void commands_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Role>("button");
        QTest::addColumn<int>("key");  // 0: mouse click, else the key pressed on the button
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<int>("page");

        // One row per button and key: the page-text grammar and the wrap are
        // the page commands' own tests.
        const Role set = Role::ShowTypedPageButton;
        QTest::newRow("confirm") << "12" << set << 0 << "12" << 12;
        // A text that is no page counts as page 0, and the box is rewritten to say so.
        QTest::newRow("confirm a bad text") << "abc" << set << 0 << "0" << 0;
        QTest::newRow("confirm by Space") << "7" << set << int(Qt::Key_Space) << "7" << 7;
        QTest::newRow("confirm by Enter") << "8" << set << int(Qt::Key_Return) << "8" << 8;
        // The step is taken from the text in the box, although page 12 was never shown: 12 + 1
        // gives 13.
        QTest::newRow("up") << "12" << Role::NextPageButton << 0 << "13" << 13;
        // One below the smallest 32-bit integer wraps to the largest, so -2147483648 becomes
        // 2147483647.
        QTest::newRow("down by Space") << "-2147483648" << Role::PreviousPageButton
                                       << int(Qt::Key_Space) << "2147483647" << INT_MAX;
        // The bad text has no effect here, because the page comes from the clock that init() fixed
        // at kNoon.
        QTest::newRow("randomize")
            << "abc" << Role::RandomPageButton << 0 << "1149515519" << 1149515519;
    }

    void commands() {
        QFETCH(QString, typed);
        QFETCH(Role, button);
        QFETCH(int, key);
        QFETCH(QString, pageText);
        QFETCH(int, page);

        TypePage(typed);
        auto* target = Control<QPushButton>(button);
        // A key acts on the button that has the focus, so those rows focus it first, while a click
        // needs no preparation.
        if (key == 0) {
            QTest::mouseClick(target, Qt::LeftButton);
        } else {
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
        }
        // The spy has been counting since init(), so 1 also proves that typing the page ran no
        // command and that a key's press and release did not run two.
        QCOMPARE(commandsRun_->count(), 1);
        QCOMPARE(PageBox()->text(), pageText);
        QCOMPARE(Cells(), Expected(page, Gender::Male));
    }

    void pageBoxHasNoLengthLimit() {
        // Pasted, as a long text would arrive; a page text of digits after
        // tens of thousands of leading spaces is still a page.
        const QString text = QString(40000, QLatin1Char(' ')) + QStringLiteral("42");
        // The text has 40002 characters, while a QLineEdit by default stops at 32767. A box left
        // at that limit would keep only spaces and lose the 42 at the end.
        QApplication::clipboard()->setText(text);
        PageBox()->selectAll();
        QTest::keyClick(PageBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(PageBox()->text(), text);
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
        QCOMPARE(Cells(), Expected(42, Gender::Male));
    }

    // Key_Return and Key_Enter are the main key and the keypad key, and Qt reports them
    // separately, so both are tried. The blank grid shows that no page was filled in, and the
    // visible window shows that Escape did not close it.
    void enterAndEscapeInThePageBoxDoNothing() {
        TypePage(QStringLiteral("12"));
        QTest::keyClick(PageBox(), Qt::Key_Return);
        QTest::keyClick(PageBox(), Qt::Key_Enter);
        QTest::keyClick(PageBox(), Qt::Key_Escape);
        QCOMPARE(commandsRun_->count(), 0);
        QCOMPARE(PageBox()->text(), QStringLiteral("12"));
        QCOMPARE(Cells(), Page{});
        QVERIFY(form_->isVisible());
    }

    // --- Gender radio buttons ------------------------------------------------

    void radios_data() {
        QTest::addColumn<Role>("checked");  // before the action
        QTest::addColumn<Role>("focus");    // before the action
        QTest::addColumn<Role>("clicked");  // a radio button clicked, or None...
        QTest::addColumn<int>("key");       // ...and a key pressed on the focus
        QTest::addColumn<Role>("focusAfter");
        QTest::addColumn<Role>("checkedAfter");
        QTest::addColumn<bool>("refilled");

        const Role m = Role::MaleRadio;
        const Role f = Role::FemaleRadio;
        const Role none = Role::None;
        // A click on an unchecked button moves focus and check and refills the grid. A click on
        // the checked one, in the next row, moves the focus alone and must run no command.
        QTest::newRow("click unchecked") << m << Role::PageBox << f << 0 << f << f << true;
        QTest::newRow("click checked") << m << Role::PageBox << m << 0 << m << m << false;
        QTest::newRow("space on checked")
            << f << f << none << int(Qt::Key_Space) << f << f << false;
        // An arrow key moves the focus and the check together to the button RadioAfter() gives, so
        // each of these rows expects one refill. Starting from each button also covers the steps
        // that wrap round the ends.
        for (const Role from : testing_window::GenderRadios()) {
            for (const testing_window::Arrow arrow : testing_window::kArrows) {
                const Role to = testing_window::RadioAfter(from, arrow);
                QTest::addRow("%s from %s", testing_window::ArrowName(arrow),
                              qPrintable(ObjectName(from)))
                    << from << from << none << int(KeyOf(arrow)) << to << to << true;
            }
        }
        // Tab enters the group on its checked button from either side, and
        // leaves it for the control after the group.
        const std::vector<Role> walk = testing_window::TabWalk(f);
        // Taking the stops on both sides needs the female button to be in the walk and to be
        // neither its first nor its last stop.
        const auto at = std::find(walk.begin(), walk.end(), f);
        const Role before = *(at - 1), after = *(at + 1);
        QTest::newRow("tab enters on checked")
            << f << before << none << int(Qt::Key_Tab) << f << f << false;
        QTest::newRow("backtab enters on checked")
            << f << after << none << int(Qt::Key_Backtab) << f << f << false;
        // Leaving the group moves the focus alone: the female button stays checked and nothing is
        // refilled.
        QTest::newRow("tab leaves the group")
            << f << f << none << int(Qt::Key_Tab) << after << f << false;
    }

    void radios() {
        QFETCH(Role, checked);
        QFETCH(Role, focus);
        QFETCH(Role, clicked);
        QFETCH(int, key);
        QFETCH(Role, focusAfter);
        QFETCH(Role, checkedAfter);
        QFETCH(bool, refilled);

        // Page 5 shown with the starting gender.
        TypePage(QStringLiteral("5"));
        // The gender is set before the page is shown, so the cells already belong to it. The row's
        // own action then starts from a matching page, and "before" is what a row without a refill
        // must still show.
        Control<QRadioButton>(checked)->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(Role::ShowTypedPageButton), Qt::LeftButton);
        const Page before = Cells();
        // Drops whatever the preparation ran, so the count below belongs to the row's action
        // alone.
        commandsRun_->clear();

        Control(focus)->setFocus();
        if (clicked != Role::None) QTest::mouseClick(Control(clicked), Qt::LeftButton);
        // The key goes to whichever widget has the focus, as a real keyboard would send it, and
        // not to a widget the row names.
        if (key != 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        QCOMPARE(QApplication::focusWidget(), Control(focusAfter));
        // Checks all three buttons, so a second button left checked would fail as well as a wrong
        // one.
        for (Role radio : {Role::MaleRadio, Role::FemaleRadio, Role::NoGenderRadio}) {
            QCOMPARE(Control<QRadioButton>(radio)->isChecked(), checkedAfter == radio);
        }
        QCOMPARE(commandsRun_->count(), refilled ? 1 : 0);
        QCOMPARE(Cells(), refilled ? Expected(5, testing_window::GenderOf(checkedAfter)) : before);
        QCOMPARE(PageBox()->text(), QStringLiteral("5"));
    }

    // The names depend on the page and the gender alone, so coming back to a gender must bring
    // back the same names. The step in between must differ, or a grid that ignored the buttons
    // would pass.
    void genderRoundTrip() {
        TypePage(QStringLiteral("5"));
        QTest::mouseClick(Control(Role::FemaleRadio), Qt::LeftButton);
        const Page female = Cells();
        QTest::mouseClick(Control(Role::NoGenderRadio), Qt::LeftButton);
        QVERIFY(Cells() != female);
        QTest::mouseClick(Control(Role::FemaleRadio), Qt::LeftButton);
        QCOMPARE(Cells(), female);
    }

    // --- Tooltips ------------------------------------------------------------

    void tooltipTiming() {
        // The window's timing, handed to Qt: how long a hint waits before it
        // appears, and how long every hinted control keeps it up. Qt runs
        // the clock; the test holds the settings, not the seconds.
        const QStyle* style = QApplication::style();
        QCOMPARE(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), ludrin::kToolTipWakeUpMs);
        // Within this delay after a hint, Qt shows the next one without the wake-up wait. Being at
        // least as long as a hint stays up, it lets the pointer move from one hint straight to the
        // next for that whole time.
        QVERIFY(style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay) >= ludrin::kToolTipShowMs);
        for (const ControlDesc& c : kMainForm.controls) {
            if (!c.hint.empty())
                QCOMPARE(Control(c.role)->toolTipDuration(), ludrin::kToolTipShowMs);
        }

        // Rested on a control, the hint appears...
        QToolTip::hideText();
        // Qt may take a moment to close a tooltip after hideText(), so the state is polled and not
        // read once.
        QTRY_VERIFY(!QToolTip::isVisible());
        QWidget* up = Control(Role::NextPageButton);
        Hover(up);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), up->toolTip());

        // ...switches to the next hinted control while showing...
        QWidget* down = Control(Role::PreviousPageButton);
        Hover(down);
        // The first hint may still be showing, so visibility would prove nothing here; the text
        // has to change.
        QTRY_COMPARE(QToolTip::text(), down->toolTip());

        // ...and goes away by itself.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void tooltipTexts_data() {
        QTest::addColumn<Role>("role");
        for (const ControlDesc& c : kMainForm.controls) {
            if (!c.hint.empty()) QTest::newRow(qPrintable(ObjectName(c.role))) << c.role;
        }
    }

    void tooltipTexts() {
        QFETCH(Role, role);
        Hover(Control(role));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ToQString(kMainForm.Find(role)->hint));
    }

    void noTooltipWithoutHint() {
        // Asked for its hint as Qt asks once the mouse has rested on it.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QWidget* label = Control(Role::VersionLabel);
        // Checks the test's own assumption: if this label were ever given a hint, the test would
        // have to use another control.
        QVERIFY(label->toolTip().isEmpty());
        const QPoint at = label->rect().center();
        // Sends the request directly because a hint that stays away cannot be waited for: no
        // waiting time would prove that it will not come. sendEvent() returns once the event is
        // handled, so the check after it needs no polling.
        QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &help);
        QVERIFY(!QToolTip::isVisible());
    }

    // --- Grid selection and copy ---------------------------------------------

    void selectAndCopy_data() {
        QTest::addColumn<Gestures>("gestures");
        QTest::addColumn<QRect>("selected");  // columns x, rows y

        for (const testing_window::SelectionCase& c : testing_window::SelectionCases()) {
            // The shared range includes its right and bottom cells, while QRect takes a width and
            // a height, hence the + 1: columns 1 to 2 become a width of 2.
            const ludrin::CellRange& s = c.selected;
            QTest::newRow(c.name) << GesturesOf(c.gestures)
                                  << QRect(s.left, s.top, s.right - s.left + 1,
                                           s.bottom - s.top + 1);
        }
        // Qt's own: a plain arrow moves on from the cell last clicked, even
        // with Shift (the Win32 grid moves on from the range's first corner).
        QTest::newRow("arrow collapses a range")
            << Gestures{ClickCell(0, 0), ClickCell(1, 1, Qt::ShiftModifier), PressKey(Qt::Key_Down)}
            << QRect(1, 2, 1, 1);
    }

    void selectAndCopy() {
        QFETCH(Gestures, gestures);
        QFETCH(QRect, selected);

        // The box holds 0 in a new window, so this fills the grid with page 0 and the copied cells
        // have text to compare.
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);  // page 0
        Perform(gestures);

        const QList<QTableWidgetSelectionRange> ranges = Grid()->selectedRanges();
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(QRect(ranges[0].leftColumn(), ranges[0].topRow(), ranges[0].columnCount(),
                       ranges[0].rowCount()),
                 selected);

        // Empties the clipboard so that text left from an earlier row cannot pass for this one's
        // copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
        const auto page = ludrin::testing_pages::ExpectedPage(0, Gender::Male);
        // QRect::right() is left + width - 1, and bottom() works likewise, so the corners include
        // their cells again: QRect(1, 2, 1, 1) gives 1, 2, 1, 2. The expected text is built from
        // the expected names and not from the grid, so a wrong cell cannot confirm itself.
        const std::u16string text = ludrin::SelectionText(
            {selected.left(), selected.top(), selected.right(), selected.bottom()},
            [&](int column, int row) {
                return page[std::size_t(row * ludrin::kPageColumns + column)];
            },
            u"\n");
        QCOMPARE(QApplication::clipboard()->text(), ToQString(text));
    }

    void typedTextDoesNotSearchTheNames() {
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);  // page 0
        ClickCellOf(ClickCell(0, 5));
        // "ア" starts the first name of page 0, in the same column.
        QVERIFY(!Grid()->item(5, 0)->text().startsWith(QStringLiteral("ア")));
        // Qt's item views by default move to the item that starts with the typed text. The
        // character is sent as text with no key code, since no Qt::Key stands for it; the current
        // cell must stay at row 5.
        QTest::sendKeyEvent(QTest::Click, Grid(), Qt::Key_unknown, QStringLiteral("ア"),
                            Qt::NoModifier);
        QCOMPARE(Grid()->currentRow(), 5);
        QCOMPARE(Grid()->currentColumn(), 0);
    }

    void cellsCannotBeEdited() {
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
        QTableWidget* grid = Grid();
        const QRect cell = grid->visualItemRect(grid->item(1, 1));
        // Tries the usual ways into a cell editor in turn: a double click, F2 and plain typing. An
        // editor would be a QLineEdit somewhere below the grid, which the recursive findChild()
        // would find.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(grid, QStringLiteral("xyz"));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(grid->findChild<QLineEdit*>() == nullptr);  // no editor opened
        QCOMPARE(Cells(), Expected(0, Gender::Male));
    }

    // --- Errors inside a command ---------------------------------------------

    void errorInACommandShowsTheBox_data() {
        QTest::addColumn<bool>("ownException");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxText");

        // The full-stop rule itself is the shared window rules' test.
        QTest::newRow("own error") << true << "時刻が読めません"
                                   << "時刻が読めません.";
        QTest::newRow("other exception") << false << "ignored"
                                         << "";
    }

    void errorInACommandShowsTheBox() {
        QFETCH(bool, ownException);
        QFETCH(QString, message);
        QFETCH(QString, boxText);

        // The random-page command reads the clock, so throwing here raises the error inside a
        // command. The lambda refers to this function's variables and must not be called after the
        // test returns; a working clock replaces it below.
        form_->SetClock([&]() -> ludrin::TimeOfDay {
            if (ownException) throw ludrin::Error(message.toStdU16String());
            throw std::runtime_error(message.toStdString());
        });

        // Copies what the box showed, because the box is closed before the checks run. If no box
        // appears, shown stays false.
        struct Seen {
            bool shown = false;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons buttons;
            bool modal = false;
        } seen;
        // The message box runs its own event loop, so the click that opens it does not return
        // until the box closes. The timer fires inside that loop and presses OK; it has to be
        // started before the click, or the test would hang.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            // Stops before the click below, so no further timeout can handle the same box again.
            poll.stop();
            seen = {true,        box->windowTitle(),     box->text(),
                    box->icon(), box->standardButtons(), box->isModal()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poll.start(10);

        QTest::mouseClick(Control(Role::RandomPageButton), Qt::LeftButton);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("ルドリン２"));
        QCOMPARE(seen.text, boxText);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(seen.modal);
        // The error came before anything was changed: the page text and the blank grid are as they
        // were.
        QCOMPARE(PageBox()->text(), QStringLiteral("0"));
        QCOMPARE(Cells(), Page{});

        // The window goes on working.
        form_->SetClock([] { return kNoon; });
        QTest::mouseClick(Control(Role::NextPageButton), Qt::LeftButton);
        QCOMPARE(PageBox()->text(), QStringLiteral("1"));
        QCOMPARE(Cells(), Expected(1, Gender::Male));
        // The same button that failed now works, which shows that the failure left no lasting
        // state behind.
        QTest::mouseClick(Control(Role::RandomPageButton), Qt::LeftButton);
        QCOMPARE(PageBox()->text(), QStringLiteral("1149515519"));
    }

    // --- Qt's own texts ------------------------------------------------------

    // Qt's dialogs, standard buttons and edit menus read in Japanese, like
    // the rest of the window, whatever the locale the tests run in.
    void qtOwnTextsAreJapanese() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The Japanese texts come with a separate package, so a machine without it skips the test
        // and does not fail it.
        if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm"))) {
            QSKIP("Qt's Japanese texts (qt6-translations-l10n) are not installed");
        }
        // The page box's right-click menu.
        const std::unique_ptr<QMenu> menu(PageBox()->createStandardContextMenu());
        QStringList items;
        // A menu text may carry its shortcut after a tab, as in "Copy\tCtrl+C". Taking the part
        // before the tab leaves the label alone.
        for (const QAction* action : menu->actions()) items << action->text().section('\t', 0, 0);
        QVERIFY2(items.contains(QStringLiteral("コピー(&C)")), qPrintable(items.join(u'|')));
        // The buttons of the export dialog and of every message box.
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Yes);
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    }

    // A missing or damaged translation leaves Qt's English texts, and no
    // error: the window starts all the same.
    void qtTextsWithoutAUsableFile_data() {
        QTest::addColumn<QByteArray>("content");  // of qtbase_ja.qm; null: no file
        // QByteArray() is null and QByteArray("") is empty but not null. The test tells "no file"
        // from "empty file" by that difference, so the two must not be swapped.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("damaged file") << QByteArray("not a translation");
        QTest::newRow("empty file") << QByteArray("");
    }

    void qtTextsWithoutAUsableFile() {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!content.isNull()) {
            // The file object lives in this block, so it is closed and its content written out
            // before the folder is read below. The folder removes itself at the end of the test.
            QFile file(folder.filePath(QStringLiteral("qtbase_ja.qm")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        QVERIFY(!ludrin::qt::InstallQtJapanese(folder.path()));
    }

    // --- Screen readers ------------------------------------------------------

    void everyControlHasAnAccessibleName_data() { controlsFollowTheDescription_data(); }

    void everyControlHasAnAccessibleName() {
        QFETCH(Role, role);
        const ControlDesc& c = *kMainForm.Find(role);
        // Qt owns the interface it returns, so the test must not delete it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Control(role));
        QVERIFY(a != nullptr);
        const QString accessible = a->text(QAccessible::Name);
        QVERIFY(!accessible.isEmpty());
        // An edit box's text is its value; its name comes from its label.
        if (!c.text.empty() && c.kind != ControlKind::Edit) QCOMPARE(accessible, ToQString(c.text));
        if (!c.hint.empty()) QCOMPARE(a->text(QAccessible::Description), ToQString(c.hint));
    }

    // An edit box has no caption of its own, so a screen reader has to say the label's text as its
    // name and the page as its value.
    void pageBoxIsNamedByItsLabel() {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(PageBox());
        QCOMPARE(a->text(QAccessible::Name), Control<QLabel>(Role::PageLabel)->text());
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("0"));
    }

    void everyCellIsReadable() {
        TypePage(QStringLiteral("42"));
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Grid());
        QAccessibleTableInterface* table = a->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->columnCount(), ludrin::kPageColumns);
        QCOMPARE(table->rowCount(), ludrin::kPageRows);
        const Page expected = Expected(42, Gender::Male);
        for (int row = 0; row < ludrin::kPageRows; ++row) {
            for (int column = 0; column < ludrin::kPageColumns; ++column) {
                // cellAt() takes the row first, while the grid gestures above take the column
                // first.
                QAccessibleInterface* cell = table->cellAt(row, column);
                QVERIFY(cell != nullptr);
                QCOMPARE(cell->text(QAccessible::Name),
                         expected[std::size_t(row * ludrin::kPageColumns + column)]);
            }
        }
    }
};

// Creates the QApplication and runs the private slots as tests, with initTestCase(), init() and
// cleanup() around them. The class is declared in a source file, so the moc output has to be
// included after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
