// SPDX-License-Identifier: MIT
// The grid's hints, its context menu and keys, and the shortlist window,
// driven as a user drives them: the pointer, the keys, the dialogs.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>
#include "tests/support/qt_modals.h"
#include "tests/support/qt_patience.h"

#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/shortlist_files.h"
#include "tests/support/widest_readings.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/hint_timing.h"
#include "ui/core/name_view.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/grid_menu.h"
#include "ui/qt/main_window.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/shortlist_window.h"

using ludrin::ExportFormat;
using ludrin::Gender;
using ludrin::GridAction;
using ludrin::kMainForm;
using ludrin::Role;
using ludrin::ShortlistAction;
using ludrin::ShortlistColumn;
using ludrin::qt::MainWindow;
using ludrin::qt::ObjectName;
using ludrin::qt::ShortlistWindow;
using ludrin::qt::ToQString;
using ludrin::testing::Answer;
using ludrin::testing::Box;
using ludrin::testing::Modals;
using ludrin::testing::SaveAs;
using ludrin::testing_shortlist::ReadBytes;
using ludrin::testing_shortlist::TempFolder;
using ludrin::testing_shortlist::WriteBytes;

namespace {

// Drives the name grid, its hints and context menu, and the shortlist window through simulated
// input, then compares the widgets, the clipboard and the file on disk with expected values.
// Before each test row init makes a fresh folder and window; a test then shows a page, selects
// cells and runs a grid action, which passes through the window and presenter to the store and its
// file. OnDisk reads that file with a separate store, so a check covers what was saved and not
// only what is in memory. Write failures come from fault_, which the store's hook consults at each
// write, and dialogs are answered and recorded by a Modals object that has to exist before they
// open.
QString NameAt(int page, Gender gender, int column, int row) {
    return ToQString(
        ludrin::testing_pages::ExpectedPage(page, gender)[std::size_t(row * 4 + column)]);
}

// One name for the window's store and for the stores the tests open beside it, so both work on the
// same file.
constexpr std::string_view kFileName = "shortlist.json";

}  // namespace

// Lets the enums be stored in a QVariant, as the columns of the data tables below require.
Q_DECLARE_METATYPE(GridAction)
Q_DECLARE_METATYPE(ExportFormat)

class ShortlistWindowTest : public QObject {
    Q_OBJECT

  private:
    // The members stand in order of dependence: folder, store, presenter, window. The fault sits
    // before the store because the store's hook reads it through `this`.
    std::unique_ptr<TempFolder> folder_;
    std::error_code fault_;  // what every write of the shortlist file meets
    std::unique_ptr<ludrin::ShortlistStore> file_;
    std::unique_ptr<ludrin::ShortlistPresenter> presenter_;
    std::unique_ptr<MainWindow> form_;

    std::filesystem::path ShortlistPath() const { return folder_->path() / kFileName; }

    // A control that is missing or of another class than T ends the run through qFatal, so the
    // result is never null for the caller.
    template <typename T = QWidget>
    T* Control(Role role) const {
        T* widget = form_->findChild<T*>(ObjectName(role));
        if (widget == nullptr) qFatal("no control for role %d", int(role));
        return widget;
    }
    QTableWidget* Grid() const { return Control<QTableWidget>(Role::NameGrid); }
    // The result is in viewport coordinates, which is why the mouse events below go to the
    // viewport. The item must exist, and the column comes first here while item() wants the row
    // first.
    QPoint CellCenter(int column, int row) const {
        return Grid()->visualItemRect(Grid()->item(row, column)).center();
    }
    // Callers that have just opened the menu check this for null before using it.
    QMenu* GridMenu() const { return form_->Menu()->Menu(); }
    ShortlistWindow* Shortlist() const { return form_->Shortlist(); }
    QTableWidget* Rows() const { return Shortlist()->Table(); }

    // The gender is clicked before the button, so the page is asked for with both the number and
    // the gender in place. Backspace empties the box of its selected text first; a negative page
    // such as -5 is typed as '-' and '5'.
    void ShowPage(int page, Role gender = Role::MaleRadio) {
        auto* box = Control<QLineEdit>(Role::PageBox);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::number(page));
        QTest::mouseClick(Control(gender), Qt::LeftButton);
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
    }

    // Selects cells from (left, top) to (right, bottom) with the pointer.
    void Select(int left, int top, int right, int bottom) {
        // The plain click drops any earlier selection and sets the anchor, and the Shift click
        // extends from there. Select(1, 2, 2, 3) covers B3 to C4, four cells; with both corners
        // equal the selection is that one cell.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(left, top));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          CellCenter(right, bottom));
    }

    void PressOnGrid(const ludrin::ActionKey& key) {
        // The key is found by the letter's distance from 'A', so 'K' is Qt::Key_A + 10, Qt::Key_K.
        // Letters must be capitals from A to Z. Ctrl is part of the combination in both cases.
        QTest::keyClick(Grid(), Qt::Key(Qt::Key_A + (key.letter - 'A')),
                        key.shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }

    // Matches the whole text, access mark included, in the menu that was opened last; the menu
    // must exist already. Checks that need no open menu go through form_->Menu()->Action instead.
    QAction* MenuItem(GridAction action) const {
        for (QAction* a : GridMenu()->actions()) {
            if (a->text() == ToQString(ludrin::DescOf(action).text)) return a;
        }
        qFatal("no menu item");
    }

    // Runs a grid action as a user does: from the menu (opened with the Menu
    // key) or by its key.
    void RunAction(GridAction action, bool fromMenu) {
        // The shortlist window or the find panel may be active from an earlier step, and the keys
        // are meant for the grid in the main window.
        Activate(form_.get());
        Grid()->setFocus();
        if (!fromMenu) {
            PressOnGrid(ludrin::DescOf(action).key);
            return;
        }
        QTest::keyClick(Grid(), Qt::Key_Menu);
        // Showing the menu takes a turn of the event loop on some platforms. Its geometry and the
        // enabled state of its items are read only after that.
        QTRY_VERIFY(GridMenu() != nullptr && GridMenu()->isVisible());
        QAction* item = MenuItem(action);
        QVERIFY(item->isEnabled());
        QTest::mouseClick(GridMenu(), Qt::LeftButton, {},
                          GridMenu()->actionGeometry(item).center());
        // A menu still open would take the next key, so the action ends only when it has closed.
        QTRY_VERIFY(!GridMenu()->isVisible());
    }

    // Goes by the key, so it works whatever the menu's state. Shortlist() may be null before this
    // call; Rows() and Button() can be used only after it. Waiting for the window to be active
    // lets the following clicks and keys act on it.
    void OpenShortlist() {
        RunAction(GridAction::OpenShortlist, false);
        QVERIFY(Shortlist() != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Shortlist()));
    }

    // Makes a window the active one, and waits till it is: a window shown
    // beside another is active only once the event loop has run.
    static void Activate(QWidget* window) {
        // Asking for activation is only a request to the window system; the wait confirms that it
        // was granted.
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    // The column's position is looked up in kShortlistColumns, so tests name a column by its
    // meaning and go on working if the order changes. The tick has no text of its own and is given
    // as "used" or an empty string. The row must exist.
    QString RowText(int row, ShortlistColumn column) const {
        for (int i = 0; i < int(std::size(ludrin::kShortlistColumns)); ++i) {
            if (ludrin::kShortlistColumns[i].column != column) continue;
            QTableWidgetItem* item = Rows()->item(row, i);
            if (column == ShortlistColumn::Used) {
                return item->checkState() == Qt::Checked ? QStringLiteral("used") : QString();
            }
            return item->text();
        }
        return {};
    }
    QRect RowCell(int row, ShortlistColumn column) const {
        for (int i = 0; i < int(std::size(ludrin::kShortlistColumns)); ++i) {
            if (ludrin::kShortlistColumns[i].column == column) {
                return Rows()->visualItemRect(Rows()->item(row, i));
            }
        }
        return {};
    }

    // Types into the current cell of the shortlist: the first key opens the
    // editor, the rest go to it, Enter puts the text in.
    void TypeNote(const QString& text) {
        Type(Rows(), text.left(1));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
        Type(editor, text.mid(1));
        // The view may delete the editor after Enter, so it is watched through a QPointer, which
        // turns null then instead of dangling.
        const QPointer<QWidget> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(open.isNull() || !open->isVisible());  // closed after this event
    }
    // Key by key, as an input method hands over text (keyClicks takes ASCII
    // only).
    static void Type(QWidget* widget, const QString& text) {
        // One event for each UTF-16 unit, with the text set and the key unknown, so that widgets
        // insert the text without mapping a key code. A character outside the basic plane would
        // arrive as two events.
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The shortlist as another program reads it from the disk.
    ludrin::Shortlist OnDisk() const {
        ludrin::ShortlistStore other(ShortlistPath());
        other.Load();
        return other.List();
    }

    // Called by init for each test, and once more by a test that needs a window over a file it has
    // prepared. In that case the old window must be destroyed first, since assigning file_ and
    // presenter_ destroys the objects it was given.
    void MakeWindow() {
        ludrin::ShortlistStoreOptions options;
        // The hook reads fault_ at the time of each write, so a test can turn the failure on and
        // off with the window open. Only the CreateTemp step fails; the other steps report no
        // error, and an empty fault_ means success throughout.
        options.fault = [this](ludrin::ShortlistWriteStep step) {
            return step == ludrin::ShortlistWriteStep::CreateTemp ? fault_ : std::error_code();
        };
        file_ = std::make_unique<ludrin::ShortlistStore>(ShortlistPath(), options);
        presenter_ = std::make_unique<ludrin::ShortlistPresenter>(*file_);
        form_ = std::make_unique<MainWindow>();
        form_->SetShortlist(presenter_.get());
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), ludrin::testing::kPatienceMs));
    }

  private slots:
    void initTestCase() {
        // Runs once, before the first window is made; QTEST_MAIN has created the application by
        // then.
        ludrin::qt::SetUpApplication();
        qRegisterMetaType<GridAction>();
    }

    void init() {
        folder_ = std::make_unique<TempFolder>();
        // Cleared before the store is built, so that a failure set by one data row does not carry
        // over to the next.
        fault_ = {};
        MakeWindow();
    }

    void cleanup() {
        // The tip is a global window of Qt's that can outlive the form, and would be found visible
        // by the next test. The rest goes in the reverse order of MakeWindow, each object before
        // the one it uses, with the folder last.
        QToolTip::hideText();
        form_.reset();
        presenter_.reset();
        file_.reset();
        folder_.reset();
    }

    // --- Cell hints ------------------------------------------------------------

    void cellHintTiming() {
        ShowPage(0);
        QToolTip::hideText();
        // A tip left over would satisfy the first wait below without any hint having been shown by
        // the move.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QSignalSpy hints(qobject_cast<ludrin::qt::NameGrid*>(Grid()),
                               &ludrin::qt::NameGrid::hintShown);

        QTest::mouseMove(Grid()->viewport(), CellCenter(1, 0));
        QTRY_VERIFY(QToolTip::isVisible());
        // Column 1 and row 0 are written B1, after the page and a colon. The grid shows katakana
        // here, and the hint gives the reading.
        QCOMPARE(QToolTip::text(), QStringLiteral("Sayumoson — 0:B1"));

        // Another cell's hint follows while one shows...
        QTest::mouseMove(Grid()->viewport(), CellCenter(0, 0));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Ao — 0:A1"));

        // ...each kept up as long as every hint of the window (Qt's own item
        // hint would stay for a time that grows with its text), and it goes
        // away by itself.
        QVERIFY(hints.count() >= 2);
        for (const QList<QVariant>& shown : hints) {
            QCOMPARE(shown.at(1).toInt(), ludrin::kToolTipShowMs);
        }
        // The pointer stays where it is, so only the display time running out can hide the tip.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void cellHintNamesTheShownPage() {
        ShowPage(-5, Role::FemaleRadio);
        // setText changes the box without showing a page, so box and grid disagree: a hint built
        // from the box would say 99 where -5 is right.
        Control<QLineEdit>(Role::PageBox)->setText(QStringLiteral("99"));  // typed, not shown
        QTest::mouseMove(Grid()->viewport(), CellCenter(3, 7));
        QTRY_VERIFY(QToolTip::isVisible());
        // Column 3 is D and row 7 is written 8. Only the address is compared, with the check below
        // making sure that a reading stands before the dash.
        QVERIFY2(QToolTip::text().endsWith(QStringLiteral(" — -5:D8")),
                 qPrintable(QToolTip::text()));
        QVERIFY(!QToolTip::text().startsWith(QStringLiteral(" ")));
    }

    void emptyCellsHaveNoHint() {
        // No page shown yet; asked as Qt asks once the mouse has rested.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = CellCenter(1, 1);
        // The event is sent directly, so it has been handled when sendEvent returns and the
        // absence of a tip can be checked without waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, Grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Grid()->viewport(), &help);
        QVERIFY(!QToolTip::isVisible());
    }

    // --- The context menu -------------------------------------------------------

    void menuOpens_data() {
        QTest::addColumn<int>("how");  // 0: right click, else the key with its modifiers
        QTest::addColumn<int>("modifiers");
        QTest::newRow("right click") << 0 << 0;
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << 0;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    // The same checks run for each way of opening. Select leaves C4 as the current cell, so the
    // keyboard ways have a cell to open at, and the right click goes to that same cell.
    void menuOpens() {
        QFETCH(int, how);
        QFETCH(int, modifiers);
        ShowPage(0);
        Select(1, 2, 2, 3);
        if (how == 0) {
            // Through the window, as the window system delivers it: Qt makes
            // the context menu event of a right click there.
            QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                              Grid()->viewport()->mapTo(form_.get(), CellCenter(2, 3)));
        } else {
            QTest::keyClick(Grid(), Qt::Key(how), Qt::KeyboardModifiers(modifiers));
        }
        QVERIFY(GridMenu() != nullptr);
        QTRY_VERIFY(GridMenu()->isVisible());

        // At the cell, whichever way it was opened.
        const QPoint cell = Grid()->viewport()->mapToGlobal(CellCenter(2, 3));
        // Some slack is allowed, as platforms place a popup a few pixels off. The rectangle
        // reaches from 4 pixels before the menu's corner to 7 after it: with the menu at (100,
        // 50), a cell centre from (96, 46) to (107, 57) passes.
        QVERIFY(QRect(GridMenu()->pos(), QSize(4, 4)).adjusted(-4, -4, 4, 4).contains(cell));

        const QList<QAction*> items = GridMenu()->actions();
        QCOMPARE(items.size(), qsizetype(std::size(ludrin::kGridActions)));
        // Menu and table are compared index by index, so the order of the items is checked along
        // with their texts and keys.
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ludrin::GridActionDesc& desc = ludrin::kGridActions[i];
            QCOMPARE(items[i]->text(), ToQString(desc.text));
            QCOMPARE(items[i]->shortcut().toString(QKeySequence::NativeText),
                     ToQString(desc.keyText));
            QVERIFY(items[i]->isEnabled());
        }
        // Opening the menu leaves the selection as it was.
        QCOMPARE(Grid()->selectedRanges().size(), 1);
        QCOMPARE(Grid()->selectedRanges()[0].rowCount() * Grid()->selectedRanges()[0].columnCount(),
                 4);

        QTest::keyClick(GridMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!GridMenu()->isVisible());
    }

    void menuAndItemsAreNamedForScreenReaders() {
        ShowPage(0);
        QTest::keyClick(Grid(), Qt::Key_Menu);
        QTRY_VERIFY(GridMenu() != nullptr && GridMenu()->isVisible());
        // The interface is asked for while the menu is open, so it describes the items as a screen
        // reader would meet them.
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(GridMenu());
        QCOMPARE(menu->text(QAccessible::Name), ToQString(ludrin::kGridMenuName));
        QCOMPARE(menu->childCount(), int(std::size(ludrin::kGridActions)));
        for (int i = 0; i < menu->childCount(); ++i) {
            // The access key's "&" is not read out.
            QString expected = ToQString(ludrin::kGridActions[i].text);
            expected.remove(QLatin1Char('&'));
            QCOMPARE(menu->child(i)->text(QAccessible::Name), expected);
        }
        // The popup has to be closed before OpenShortlist, which sends its key to the grid.
        QTest::keyClick(GridMenu(), Qt::Key_Escape);

        OpenShortlist();
        QCOMPARE(QAccessible::queryAccessibleInterface(Rows())->text(QAccessible::Name),
                 ToQString(ludrin::kShortlistTitle));
        for (const ludrin::ShortlistActionDesc& desc : ludrin::kShortlistActions) {
            QString expected = ToQString(desc.text);
            expected.remove(QLatin1Char('&'));
            QCOMPARE(QAccessible::queryAccessibleInterface(Shortlist()->Button(desc.action))
                         ->text(QAccessible::Name),
                     expected);
        }
    }

    // --- The grid's actions, from the menu and by key ---------------------------

    void gridActions_data() {
        QTest::addColumn<GridAction>("action");
        QTest::addColumn<bool>("fromMenu");
        // Each action gives two rows, one by key and one from the menu, named after the key's
        // text. A new entry in kGridActions is run here without further work, but needs a case of
        // its own in the switch of the test to be checked fully.
        for (const ludrin::GridActionDesc& desc : ludrin::kGridActions) {
            const QString key = ToQString(desc.keyText);
            QTest::newRow(qPrintable(key)) << desc.action << false;
            QTest::newRow(qPrintable(key + QStringLiteral(" from the menu")))
                << desc.action << true;
        }
    }

    void gridActions() {
        QFETCH(GridAction, action);
        QFETCH(bool, fromMenu);
        ShowPage(0);
        Select(0, 0, 1, 1);
        // A known text on the clipboard makes a wrongly copied selection visible: the actions that
        // should not copy are checked to have left "before" there.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        RunAction(action, fromMenu);

        const QString clipboard = QApplication::clipboard()->text();
        const QList<QTableWidgetSelectionRange> selected = Grid()->selectedRanges();
        // All the actions must leave a single rectangular selection; its size is checked per
        // action, four cells unless everything was selected.
        QCOMPARE(selected.size(), 1);
        const int cells = selected[0].rowCount() * selected[0].columnCount();
        switch (action) {
            case GridAction::Copy:
                // Cells are parted by tabs and rows by line feeds, A1, B1, then A2, B2, with no
                // line feed at the end. B1 is written out in full so that the expected page list
                // is not the only source of truth.
                QCOMPARE(clipboard, NameAt(0, Gender::Male, 0, 0) +
                                        QStringLiteral("\tサユモソン\n") +
                                        NameAt(0, Gender::Male, 0, 1) + QLatin1Char('\t') +
                                        NameAt(0, Gender::Male, 1, 1));
                break;
            case GridAction::CopyWithReading: {
                const QStringList lines = clipboard.split(QLatin1Char('\n'));
                QCOMPARE(lines.size(), 2);
                QVERIFY2(lines[0] == QStringLiteral("アオ (Ao)\tサユモソン (Sayumoson)"),
                         qPrintable(lines[0]));
                // One bracket for each of the two names in the second row, which is enough to show
                // that each has its reading.
                QCOMPARE(lines[1].count(QLatin1Char('(')), 2);
                break;
            }
            case GridAction::SelectAll:
                QCOMPARE(clipboard, QStringLiteral("before"));
                QCOMPARE(cells, kMainForm.grid.columns * kMainForm.grid.rows);
                break;
            case GridAction::Keep:
                QCOMPARE(presenter_->RowCount(), std::size_t(4));
                // The presenter's count alone would pass with an unsaved list, so the file is read
                // too.
                QCOMPARE(OnDisk().size(), std::size_t(4));
                QVERIFY(Shortlist() == nullptr);  // kept without opening the window
                break;
            case GridAction::OpenShortlist:
                QVERIFY(Shortlist() != nullptr);
                QTRY_VERIFY(Shortlist()->isVisible());
                QCOMPARE(Shortlist()->windowTitle(), ToQString(ludrin::kShortlistTitle));
                QCOMPARE(Rows()->rowCount(), 0);
                break;
            case GridAction::ShowReadings:
                QCOMPARE(clipboard, QStringLiteral("before"));
                QCOMPARE(Grid()->item(0, 1)->text(), QStringLiteral("Sayumoson"));
                // The mark is checked on the action itself, as the menu may never have been opened
                // when the key was used.
                QVERIFY(form_->Menu()->Action(action)->isChecked());
                break;
            case GridAction::Find:
                QVERIFY(form_->Finder() != nullptr);
                QTRY_VERIFY(form_->Finder()->isVisible());
                // The panel must be ready for typing, with the focus in its text field and not on
                // a button.
                QTRY_COMPARE(QApplication::focusWidget(),
                             form_->Finder()->findChild<QWidget*>(ludrin::qt::kFindTextName));
                break;
        }
        if (action != GridAction::SelectAll) QCOMPARE(cells, 4);  // left as it was
    }

    void copyKeysInThePageBoxCopyItsText() {
        ShowPage(0);
        auto* box = Control<QLineEdit>(Role::PageBox);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0"));
        // The grid's key for keeping must do nothing while the page box has the focus, although
        // cells are on show.
        QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(presenter_->RowCount(), std::size_t(0));
    }

    void nothingIsKeptBeforeAPageIsShown() {
        Grid()->setFocus();
        // The key works even where the menu item would be greyed, so keeping has to cope with an
        // empty grid by itself.
        PressOnGrid(ludrin::DescOf(GridAction::Keep).key);
        QTest::keyClick(Grid(), Qt::Key_Menu);
        QTRY_VERIFY(GridMenu() != nullptr && GridMenu()->isVisible());
        QVERIFY(!MenuItem(GridAction::Keep)->isEnabled());
        QVERIFY(MenuItem(GridAction::OpenShortlist)->isEnabled());
        QTest::keyClick(GridMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!GridMenu()->isVisible());
        QCOMPARE(presenter_->RowCount(), std::size_t(0));
        // Not even an empty file may be written when there was nothing to keep.
        QVERIFY(!std::filesystem::exists(ShortlistPath()));

        // Greyed in that menu only: once a page is shown the key keeps.
        ShowPage(0);
        Grid()->setFocus();
        PressOnGrid(ludrin::DescOf(GridAction::Keep).key);
        QCOMPARE(presenter_->RowCount(), std::size_t(1));
    }

    void withoutAShortlistKeepingAndOpeningAreGreyed() {
        // This window never gets SetShortlist, unlike form_, which stays open beside it. As a
        // local it is destroyed before cleanup runs.
        MainWindow bare;
        bare.show();
        QVERIFY(QTest::qWaitForWindowActive(&bare, ludrin::testing::kPatienceMs));
        auto* grid = bare.findChild<QTableWidget*>(ObjectName(Role::NameGrid));
        // A page is asked for first, so that keeping is greyed for want of a shortlist and not for
        // want of names.
        QTest::mouseClick(bare.findChild<QWidget*>(ObjectName(Role::ShowTypedPageButton)),
                          Qt::LeftButton);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_L, Qt::ControlModifier);
        // The key must be ignored too, not only the menu item greyed.
        QVERIFY(bare.Shortlist() == nullptr);
        QTest::keyClick(grid, Qt::Key_Menu);
        QTRY_VERIFY(bare.Menu()->Menu() != nullptr && bare.Menu()->Menu()->isVisible());
        QVERIFY(!bare.Menu()->Action(GridAction::Keep)->isEnabled());
        QVERIFY(!bare.Menu()->Action(GridAction::OpenShortlist)->isEnabled());
        QTest::keyClick(bare.Menu()->Menu(), Qt::Key_Escape);
    }

    // --- Names in Latin letters ------------------------------------------------

    void readingsViewShowsCopiesAndKeepsAsItShould() {
        ShowPage(0);
        // The first state is checked before the toggle, or a view that starts with readings on
        // would let the later checks pass for the wrong reason.
        QCOMPARE(Grid()->item(0, 1)->text(), QStringLiteral("サユモソン"));  // off by default
        QVERIFY(!form_->Menu()->Action(GridAction::ShowReadings)->isChecked());
        Select(0, 0, 1, 1);
        RunAction(GridAction::ShowReadings, false);
        QCOMPARE(Grid()->item(0, 1)->text(), QStringLiteral("Sayumoson"));
        QCOMPARE(Grid()->item(0, 0)->text(), QStringLiteral("Ao"));

        // Copy copies what the grid shows, copy with readings both.
        RunAction(GridAction::Copy, false);
        // Two rows selected give two lines. The first is A1 and B1 as the grid now shows them.
        QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Ao\tSayumoson"));
        RunAction(GridAction::CopyWithReading, true);
        lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        // This copy puts the katakana first whichever way the grid is switched, so the result is
        // the same as with the view off.
        QCOMPARE(lines[0], QStringLiteral("アオ (Ao)\tサユモソン (Sayumoson)"));

        // The hint keeps the katakana one step away.
        Activate(form_.get());
        QToolTip::hideText();  // no earlier hint still up
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::mouseMove(Grid()->viewport(), CellCenter(1, 0));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("サユモソン (Sayumoson) — 0:B1"));
        QToolTip::hideText();

        // A kept name is the name, whatever the grid shows.
        Select(1, 0, 1, 0);
        RunAction(GridAction::Keep, false);
        // The entry holds both forms in fields of their own; the kept name must not be the Latin
        // text on show.
        QCOMPARE(OnDisk().Entries().at(0).name, std::string("サユモソン"));
        QCOMPARE(OnDisk().Entries().at(0).romaji, std::string("Sayumoson"));

        // Another page comes in Latin letters too; the menu shows the mark.
        QTest::mouseClick(Control(Role::NextPageButton), Qt::LeftButton);
        // The expected text is worked out from the katakana of page 1, column 1, row 0, through
        // the library's own MakeNameCell and FaceOf with readings on, so no reading has to be
        // written out here.
        QCOMPARE(
            Grid()->item(0, 1)->text(),
            ludrin::qt::ToQString(
                ludrin::FaceOf(ludrin::MakeNameCell(
                                   ludrin::qt::ToU16(NameAt(1, Gender::Male, 1, 0)), {1, 1, 0}),
                               true)
                    .text));
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_Menu);
        QTRY_VERIFY(GridMenu() != nullptr && GridMenu()->isVisible());
        QVERIFY(MenuItem(GridAction::ShowReadings)->isCheckable());
        QVERIFY(MenuItem(GridAction::ShowReadings)->isChecked());
        // The menu is open already, so the item is clicked in place; RunAction would try to open
        // it again. The click turns the view off.
        QTest::mouseClick(GridMenu(), Qt::LeftButton, {},
                          GridMenu()->actionGeometry(MenuItem(GridAction::ShowReadings)).center());
        QTRY_VERIFY(!GridMenu()->isVisible());
        QCOMPARE(Grid()->item(0, 1)->text(), NameAt(1, Gender::Male, 1, 0));
        QVERIFY(!form_->Menu()->Action(GridAction::ShowReadings)->isChecked());
    }

    void readingsChoiceIsKeptBetweenRuns() {
        const QString ini = QString::fromStdString((folder_->path() / "ludrin2.ini").string());
        {
            // The inner block ends the life of the QSettings, whose destructor writes pending
            // changes to the file, before the next run reads it.
            QSettings settings(ini, QSettings::IniFormat);
            form_->SetSettings(&settings);
            ShowPage(3);
            RunAction(GridAction::ShowReadings, false);
        }
        // The next run, in a window of its own, reads the same settings.
        const auto nextRun = [&ini] {
            // The settings come first in the pair because members are destroyed in reverse: the
            // window goes before the settings it points to, both for the named bindings and for
            // the temporary used below.
            auto settings = std::make_unique<QSettings>(ini, QSettings::IniFormat);
            auto window = std::make_unique<MainWindow>();
            window->SetSettings(settings.get());
            return std::pair(std::move(settings), std::move(window));
        };
        {
            auto [settings, window] = nextRun();
            QVERIFY(window->Grid()->ReadingsShown());
            QVERIFY(window->Menu()->Action(GridAction::ShowReadings)->isChecked());
            // Turned off and saved, so the following run shows that the stored choice is followed
            // in both directions and not only when it is on.
            window->SetReadingsShown(false);
        }
        QVERIFY(!nextRun().second->Grid()->ReadingsShown());

        // What does not read is the default, and is left as it was.
        WriteBytes(folder_->path() / "ludrin2.ini", "[General]\nReadingsShown=yes\n");
        {
            auto [settings, window] = nextRun();
            QVERIFY(!window->Grid()->ReadingsShown());
            // The switch still works in this window although its choice is not to be saved over
            // the value that did not read. The bytes are compared after the block, when the
            // settings have been destroyed and would have written any change.
            window->SetReadingsShown(true);
            QVERIFY(window->Grid()->ReadingsShown());
        }
        QCOMPARE(ReadBytes(folder_->path() / "ludrin2.ini"),
                 std::string("[General]\nReadingsShown=yes\n"));
    }

    // Each gender's widest readings (WidestNames) fit the cell in its font,
    // or are cut short with an ellipsis, the whole reading in the hint.
    void everyReadingFitsItsCell() {
        ShowPage(0);
        form_->SetReadingsShown(true);
        auto* grid = static_cast<ludrin::qt::NameGrid*>(Grid());
        // The width of the column less the 2 pixels is what a drawn text may fill. All the cells
        // are taken to be as wide as the first.
        const QFontMetrics metrics(grid->font());
        // The delegate's text starts 2 pixels in.
        const int room = Grid()->visualItemRect(Grid()->item(0, 0)).width() - 2;
        // Handed to WidestNames so that it ranks names in the grid's own font. Another font would
        // call for other names.
        const auto width = [&metrics](std::u16string_view text) {
            return double(metrics.horizontalAdvance(ToQString(text)));
        };
        int cut = 0;
        for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
            for (const auto& widest : ludrin::testing_readings::WidestNames(gender, width)) {
                grid->SetCell(0, 0, ludrin::MakeNameCell(widest.kana, {0, 0, 0}));
                const QString reading = Grid()->item(0, 0)->text();
                // The bound is an upper limit on the width of the reading. If a reading exceeded
                // it, the search for the widest names could have missed some.
                QVERIFY(metrics.horizontalAdvance(reading) <= width(widest.bound));
                const QString drawn = grid->DrawnText(0, 0);
                QVERIFY2(metrics.horizontalAdvance(drawn) <= room,
                         qPrintable(QStringLiteral("%1: %2 of %3")
                                        .arg(drawn)
                                        .arg(metrics.horizontalAdvance(drawn))
                                        .arg(room)));
                // A reading that was drawn whole needs no further check. For one cut short, say
                // "Sayum…", the part before the ellipsis must be the beginning of the reading, and
                // the hint must have the full one in brackets.
                if (drawn == reading) continue;
                ++cut;
                QVERIFY2(drawn.endsWith(QChar(0x2026)), qPrintable(drawn));
                QVERIFY(reading.startsWith(drawn.chopped(1)));
                QVERIFY(grid->Hint(0, 0).contains(QStringLiteral("(") + reading + QChar(')')));
            }
        }
        // Logged because the number depends on the font of the machine; a count of 0 is allowed.
        qInfo("%d of the widest readings cut to fit %d pixels", cut, room);
        // The katakana are never cut.
        form_->SetReadingsShown(false);
        // Each gender's cell is filled anew after the view was switched, with one of the same
        // names, and must be drawn exactly as stored.
        for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
            grid->SetCell(
                0, 0,
                ludrin::MakeNameCell(
                    ludrin::testing_readings::WidestNames(gender, width).back().kana, {0, 0, 0}));
            QCOMPARE(grid->DrawnText(0, 0), Grid()->item(0, 0)->text());
        }
    }

    // --- The shortlist window ---------------------------------------------------

    void keepShowsRowsOnceEach() {
        ShowPage(0);
        // The window is open while names are kept, so its table has to follow each change without
        // being opened again.
        OpenShortlist();
        Select(1, 0, 2, 1);
        RunAction(GridAction::Keep, false);

        QCOMPARE(Rows()->rowCount(), 4);
        QCOMPARE(RowText(0, ShortlistColumn::Name), QStringLiteral("サユモソン"));
        QCOMPARE(RowText(0, ShortlistColumn::Reading), QStringLiteral("Sayumoson"));
        QCOMPARE(RowText(0, ShortlistColumn::Gender), QStringLiteral("男性"));
        QCOMPARE(RowText(0, ShortlistColumn::Address), QStringLiteral("0:B1"));
        QCOMPARE(RowText(0, ShortlistColumn::Note), QString());
        QCOMPARE(RowText(0, ShortlistColumn::Used), QString());
        // Row by row, left to right, as the grid reads.
        const QString addresses[] = {QStringLiteral("0:B1"), QStringLiteral("0:C1"),
                                     QStringLiteral("0:B2"), QStringLiteral("0:C2")};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(RowText(row, ShortlistColumn::Address), addresses[row]);
            // Four rows stand for two columns by two rows: row 2 of the list gives column 1 + 2 %
            // 2 = 1 and grid row 2 / 2 = 1, which is 0:B2.
            QCOMPARE(RowText(row, ShortlistColumn::Name),
                     NameAt(0, Gender::Male, 1 + row % 2, row / 2));
        }

        // Again, with one new name beside them: only that one is added.
        Select(2, 1, 3, 1);
        RunAction(GridAction::Keep, true);
        QCOMPARE(Rows()->rowCount(), 5);
        QCOMPARE(RowText(4, ShortlistColumn::Address), QStringLiteral("0:D2"));
        QCOMPARE(OnDisk().size(), std::size_t(5));

        // The same cell in another gender is another name.
        ShowPage(0, Role::NoGenderRadio);
        // The same address, 0:B1, as the first row. Being kept beside it shows that the gender is
        // part of what makes an entry distinct.
        Select(1, 0, 1, 0);
        RunAction(GridAction::Keep, false);
        QCOMPARE(Rows()->rowCount(), 6);
        QCOMPARE(RowText(5, ShortlistColumn::Gender), QStringLiteral("無性別"));
    }

    void editNoteTickUsedAndRemove() {
        ShowPage(0);
        // A1 to C1 become rows 0 to 2, so row 1 is 0:B1 and row 2 is 0:C1 in what follows.
        Select(0, 0, 2, 0);
        RunAction(GridAction::Keep, false);
        OpenShortlist();
        QCOMPARE(Rows()->rowCount(), 3);

        // A note typed straight into its cell.
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(1, ShortlistColumn::Note).center());
        // The comma, quotation marks and Japanese text have to come through the editor and the
        // file unchanged.
        TypeNote(QStringLiteral("悪役, \"たぶん\""));
        QCOMPARE(RowText(1, ShortlistColumn::Note), QStringLiteral("悪役, \"たぶん\""));
        QCOMPARE(OnDisk().Entries()[1].note, std::string("悪役, \"たぶん\""));

        // Used, ticked with Space on its cell and again to take it back.
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(2, ShortlistColumn::Used).center());
        QTest::keyClick(Rows(), Qt::Key_Space);
        QCOMPARE(RowText(2, ShortlistColumn::Used), QStringLiteral("used"));
        QVERIFY(OnDisk().Entries()[2].used);
        QTest::keyClick(Rows(), Qt::Key_Space);
        QVERIFY(!OnDisk().Entries()[2].used);
        // A third press leaves the tick set, which the check after the removal relies on.
        QTest::keyClick(Rows(), Qt::Key_Space);

        // Removing the first leaves the others with their note and mark.
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(0, ShortlistColumn::Name).center());
        // Rows move up by one: the note of row 1 is then on row 0, and the tick of row 2 on row 1.
        // A mark tied to the row number instead of the entry would show up here.
        QTest::mouseClick(Shortlist()->Button(ShortlistAction::Remove), Qt::LeftButton);
        QCOMPARE(Rows()->rowCount(), 2);
        QCOMPARE(RowText(0, ShortlistColumn::Address), QStringLiteral("0:B1"));
        QCOMPARE(RowText(0, ShortlistColumn::Note), QStringLiteral("悪役, \"たぶん\""));
        QCOMPARE(RowText(1, ShortlistColumn::Used), QStringLiteral("used"));
        QCOMPARE(OnDisk().size(), std::size_t(2));

        // Several at once.
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(0, ShortlistColumn::Name).center());
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          RowCell(1, ShortlistColumn::Name).center());
        // Two names give no one page to open.
        QVERIFY(!Shortlist()->Button(ShortlistAction::OpenPage)->isEnabled());
        QTest::mouseClick(Shortlist()->Button(ShortlistAction::Remove), Qt::LeftButton);
        QCOMPARE(Rows()->rowCount(), 0);
        QVERIFY(OnDisk().empty());
        // With no row left there is nothing to remove, so the button must be greyed.
        QVERIFY(!Shortlist()->Button(ShortlistAction::Remove)->isEnabled());
    }

    void openPageShowsItInTheMainWindow() {
        ShowPage(12, Role::FemaleRadio);
        Select(2, 3, 2, 3);
        RunAction(GridAction::Keep, false);
        // Another page and another gender are shown in between, so that opening the kept entry has
        // to change both.
        ShowPage(7, Role::MaleRadio);
        OpenShortlist();

        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(0, ShortlistColumn::Name).center());
        // The spy starts after the row was clicked, so it counts only what the button sets off.
        QSignalSpy commands(form_.get(), &MainWindow::commandRan);
        QTest::mouseClick(Shortlist()->Button(ShortlistAction::OpenPage), Qt::LeftButton);

        // Shown once, not once more by the radio it checks.
        QCOMPARE(commands.count(), 0);
        QCOMPARE(Control<QLineEdit>(Role::PageBox)->text(), QStringLiteral("12"));
        QVERIFY(Control<QRadioButton>(Role::FemaleRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(Role::MaleRadio)->isChecked());
        // The grid is compared cell by cell, since the right page number in the box would not
        // prove that its names are on show.
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 4; ++column) {
                QCOMPARE(Grid()->item(row, column)->text(),
                         NameAt(12, Gender::Female, column, row));
            }
        }
        // The kept cell becomes the current one: column 2, row 3, as selected at the start.
        QCOMPARE(Grid()->currentRow(), 3);
        QCOMPARE(Grid()->currentColumn(), 2);
        QCOMPARE(Grid()->item(3, 2)->text(), RowText(0, ShortlistColumn::Name));
        // The radio's tab stop moved with it: Tab enters the group on 女性.
        QCOMPARE(Control(Role::FemaleRadio)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(Control(Role::MaleRadio)->focusPolicy(), Qt::ClickFocus);
    }

    void shownAgainReadsWhatOthersChanged() {
        ShowPage(0);
        Select(0, 0, 0, 0);
        RunAction(GridAction::Keep, false);
        OpenShortlist();
        QCOMPARE(Rows()->rowCount(), 1);
        // Closed first, because the file is read again when the window is shown; the change below
        // is made while it is hidden.
        Shortlist()->close();

        // Another program keeps a name and notes the first.
        {
            ludrin::ShortlistStore other(ShortlistPath());
            other.Load();
            // The key identifies the entry whatever its position in the list, so the note goes to
            // the right name even if rows have moved.
            const ludrin::ShortlistKey first = other.List().Entries()[0].Key();
            other.Apply(ludrin::NoteChange{first, "主人公"});
            // Page 3, column 1, row 1, which the table shows as 3:B2. The name is arbitrary, as
            // only the address is checked.
            other.Apply(
                ludrin::KeepChange{ludrin::MakeShortlistEntry({Gender::Female, {3, 1, 1}}, "x")});
        }
        OpenShortlist();
        QCOMPARE(Rows()->rowCount(), 2);
        QCOMPARE(RowText(0, ShortlistColumn::Note), QStringLiteral("主人公"));
        QCOMPARE(RowText(1, ShortlistColumn::Address), QStringLiteral("3:B2"));
    }

    // --- Exporting --------------------------------------------------------------

    void exportEachFormat_data() {
        QTest::addColumn<int>("choice");     // in the dialog's list of formats
        QTest::addColumn<QString>("typed");  // the file name typed
        QTest::addColumn<QString>("saved");  // the file written
        QTest::addColumn<ExportFormat>("format");
        for (int i = 0; i < int(std::size(ludrin::kExportChoices)); ++i) {
            // The index i doubles as the choice to make in the dialog, so the dialog's list must
            // have the order of kExportChoices.
            const auto& c = ludrin::kExportChoices[i];
            const QString file = QStringLiteral("names.") + ToQString(c.suffix);
            QTest::newRow(qPrintable(file)) << i << file << file << c.format;
        }
        // The list's format gives a name without an ending its own...
        QTest::newRow("no ending") << 2 << "names"
                                   << "names.csv" << ExportFormat::Csv;
        // ...and a known ending chooses the format whatever the list says.
        QTest::newRow("ending over list") << 0 << "names.json"
                                          << "names.json" << ExportFormat::Json;
    }

    void exportEachFormat() {
        QFETCH(int, choice);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(ExportFormat, format);

        ShowPage(0);
        Select(0, 0, 1, 0);
        RunAction(GridAction::Keep, false);
        OpenShortlist();
        // The second entry gets a note through the presenter, so the exports have one empty and
        // one filled note to write.
        presenter_->SetNote(1, u"メモ");

        const QString folder = QString::fromStdString(folder_->path().string());
        Modals modals;
        modals.Then(SaveAs(folder + QLatin1Char('/') + typed, choice));
        QTest::mouseClick(Shortlist()->Button(ShortlistAction::Export), Qt::LeftButton);
        // AllDone confirms that the dialog did open and the queued answer was used; without it, a
        // button that did nothing would be noticed only through the missing file.
        QVERIFY(modals.AllDone());
        // A box here would be an error or a question, and its text becomes the failure message.
        // The message tests for an empty list because it may be put together even when the check
        // passes.
        QVERIFY2(modals.boxes.empty(),
                 qPrintable(modals.boxes.empty() ? QString() : modals.boxes[0].text));

        const std::filesystem::path written = folder_->path() / saved.toStdString();
        QVERIFY2(std::filesystem::exists(written), qPrintable(saved));
        const std::string bytes = ReadBytes(written);
        // Compared byte for byte with the presenter's own text, so a changed line ending or
        // encoding on the way to the disk would fail.
        QCOMPARE(bytes, presenter_->ExportText(format, true));
        // Nothing left beside it.
        std::vector<std::string> exported;
        for (const std::string& name : ludrin::testing_shortlist::FilesIn(folder_->path())) {
            // rfind with position 0 can match only at the start, so this picks names beginning
            // with "names" and leaves out shortlist.json. A temporary file such as names.csv.tmp
            // would be caught.
            if (name.rfind("names", 0) == 0) exported.push_back(name);
        }
        QCOMPARE(exported, std::vector<std::string>{saved.toStdString()});
    }

    void exportAsksBeforeReplacing() {
        ShowPage(0);
        Select(0, 0, 0, 0);
        RunAction(GridAction::Keep, false);
        OpenShortlist();
        const std::filesystem::path target = folder_->path() / "names.txt";
        WriteBytes(target, "old");
        const QString file = QString::fromStdString(target.string());

        {
            Modals no;
            no.Then(SaveAs(file, 1));
            // The steps are used in order: the file dialog first, then the question about
            // replacing. Exactly one box must have been shown, naming the file, and the old
            // content must be untouched.
            no.Then(Answer(QMessageBox::No));
            QTest::mouseClick(Shortlist()->Button(ShortlistAction::Export), Qt::LeftButton);
            QVERIFY(no.AllDone());
            QCOMPARE(no.boxes.size(), std::size_t(1));
            QVERIFY(no.boxes[0].text.contains(QStringLiteral("names.txt")));
            QCOMPARE(ReadBytes(target), std::string("old"));
        }
        // A new object with answers of its own; the first one is gone by now, as its block has
        // ended. The file is the second choice of the list, names with readings in brackets, one
        // to a line.
        Modals yes;
        yes.Then(SaveAs(file, 1));
        yes.Then(Answer(QMessageBox::Yes));
        QTest::mouseClick(Shortlist()->Button(ShortlistAction::Export), Qt::LeftButton);
        QVERIFY(yes.AllDone());
        QCOMPARE(ReadBytes(target), std::string("アオ (Ao)\n"));
    }

    void exportThatCannotBeWrittenIsTold() {
        ShowPage(0);
        Select(0, 0, 0, 0);
        RunAction(GridAction::Keep, false);
        OpenShortlist();
        // A folder that is a file: no system lets it be written into.
        WriteBytes(folder_->path() / "plain", "x");
        const QString file =
            QString::fromStdString((folder_->path() / "plain" / "names.csv").string());

        Modals modals;
        // Called directly, without the dialog, so the path goes straight to the writer. The return
        // value tells the caller of the failure, and the box tells the user.
        QVERIFY(!Shortlist()->ExportTo(file, ExportFormat::Csv));
        QCOMPARE(modals.boxes.size(), std::size_t(1));
        QCOMPARE(modals.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(modals.boxes[0].title, QStringLiteral("ルドリン２"));
        QVERIFY(modals.boxes[0].text.contains(file));
        QVERIFY(Shortlist()->isVisible());
    }

    // --- When the file cannot be read or written -------------------------------

    void brokenFileIsToldOnFirstUseAndTheWindowGoesOn() {
        // The window from init goes first: MakeWindow replaces the store and presenter it was
        // given. The broken file must be in place before the new store is made.
        form_.reset();
        WriteBytes(ShortlistPath(), "{ not json");
        MakeWindow();

        // Not read at start-up: nothing told, nothing moved.
        Modals modals;
        ShowPage(0);
        QCoreApplication::processEvents();  // whatever the page posted, handled
        QVERIFY(modals.boxes.empty());
        QCOMPARE(ReadBytes(ShortlistPath()), std::string("{ not json"));

        OpenShortlist();
        QTRY_COMPARE(modals.boxes.size(), std::size_t(1));
        const Box& box = modals.boxes[0];
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("ルドリン２"));
        QVERIFY(!box.text.isEmpty());
        // The warning belongs to the window that was being opened, not to the main one behind it.
        QCOMPARE(box.parent, static_cast<QWidget*>(Shortlist()));
        QCOMPARE(Rows()->rowCount(), 0);

        // The broken file was put aside, and keeping works.
        Select(0, 0, 0, 0);
        RunAction(GridAction::Keep, false);
        QCOMPARE(Rows()->rowCount(), 1);
        QCOMPARE(OnDisk().size(), std::size_t(1));
        // Still one: the warning is given for the first use only, and the later write brings no
        // second one.
        QCOMPARE(modals.boxes.size(), std::size_t(1));
    }

    void unsavedChangesAreTold_data() {
        QTest::addColumn<int>("error");  // std::errc
        // The column holds int, which Qt's tables know already, and the test turns it back into
        // std::errc.
        QTest::newRow("read-only") << int(std::errc::read_only_file_system);
        QTest::newRow("disk full") << int(std::errc::no_space_on_device);
        QTest::newRow("access denied") << int(std::errc::permission_denied);
    }

    void unsavedChangesAreTold() {
        QFETCH(int, error);
        // Set after init has built the window. The store's hook reads the member at each write, so
        // the open window is affected as well.
        fault_ = std::make_error_code(std::errc(error));
        // What the presenter says of it, for a file just like this one.
        std::optional<std::u16string> expected;
        {
            ludrin::ShortlistStoreOptions options;
            options.fault = [this](ludrin::ShortlistWriteStep step) {
                return step == ludrin::ShortlistWriteStep::CreateTemp ? fault_ : std::error_code();
            };
            ludrin::ShortlistStore same(ShortlistPath(), options);
            ludrin::ShortlistPresenter presenter(same);
            // Page 0, male, cell A1, the same name that is selected below. The write fails here
            // too, so no file is left behind to change what the window does.
            expected = presenter.Keep({0, Gender::Male}, {0, 0, 0, 0});
        }
        QVERIFY(expected.has_value());

        ShowPage(0);
        Select(0, 0, 0, 0);
        Modals modals;
        RunAction(GridAction::Keep, false);
        // The box must have been told by the time the action returns, so no wait is needed. Its
        // parent is the main window, where the key was pressed.
        QCOMPARE(modals.boxes.size(), std::size_t(1));
        QCOMPARE(modals.boxes[0].text, ToQString(*expected));
        QCOMPARE(modals.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(modals.boxes[0].title, QStringLiteral("ルドリン２"));
        QCOMPARE(modals.boxes[0].parent, static_cast<QWidget*>(form_.get()));

        // The name stays in the list, unsaved; so does a note typed then.
        OpenShortlist();
        QCOMPARE(Rows()->rowCount(), 1);
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {},
                          RowCell(0, ShortlistColumn::Note).center());
        TypeNote(QStringLiteral("脇役"));
        // The first box came from keeping, the second from opening the window, the third from the
        // note. The last must belong to the shortlist window, where the note was typed.
        QTRY_COMPARE(modals.boxes.size(), std::size_t(3));  // reopening told it again too
        QCOMPARE(modals.boxes[2].parent, static_cast<QWidget*>(Shortlist()));
        QCOMPARE(RowText(0, ShortlistColumn::Note), QStringLiteral("脇役"));
        // No file at all, not even an empty or partial one, may stand at the path after the failed
        // writes.
        QVERIFY(!std::filesystem::exists(ShortlistPath()));

        // Once the disk takes it again, the next change saves them all.
        fault_ = {};
        Select(1, 0, 1, 0);
        RunAction(GridAction::Keep, false);
        // The count stays at 3, as a successful write tells nothing.
        QCOMPARE(modals.boxes.size(), std::size_t(3));
        const ludrin::Shortlist disk = OnDisk();
        // The file has both names and the earlier note, though only B1 was new: a save writes the
        // whole list, which brings in what failed before.
        QCOMPARE(disk.size(), std::size_t(2));
        QCOMPARE(disk.Entries()[0].note, std::string("脇役"));
    }
};

// Gives the program its main function and its QApplication, which the widgets need before init
// makes the first window.
QTEST_MAIN(ShortlistWindowTest)
#include "shortlist_window_test.moc"
