// SPDX-License-Identifier: MIT
// The find panel in the Qt window, driven as a user drives it: Ctrl+F, typing,
// Enter and Shift+Enter, F3, Esc, clicks in the panel and the main window.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <memory>
#include <optional>
#include <vector>
#include "tests/support/qt_patience.h"

#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "engine/page_text.h"
#include "tests/support/expected_pages.h"
#include "tests/support/pattern_scanning.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/name_view.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/main_window.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"

using ludrin::FindKind;
using ludrin::Gender;
using ludrin::kNamesPerPage;
using ludrin::kPageColumns;
using ludrin::kPageRows;
using ludrin::NameMatcher;
using ludrin::NamePattern;
using ludrin::Role;
using ludrin::qt::FindPanel;
using ludrin::qt::MainWindow;
using ludrin::qt::NameGrid;
using ludrin::qt::ObjectName;
using ludrin::qt::ToQString;
using Button = FindPanel::Button;
using Marks = std::array<bool, kNamesPerPage>;

namespace {

// Only a guard against a hung search: far longer than any machine takes, so
// no verdict depends on the machine's speed.
constexpr int kSearchTimeoutMs = 600000;

QString Text(std::u16string_view text) {
    return ToQString(text);
}

// A question as the panel's controls hold it.
struct Asked {
    FindKind kind;
    QString text;
    int moraeMin = 0;
    int moraeMax = 0;
};

NamePattern PatternOf(const Asked& asked) {
    return ludrin::PatternOf(
        {ludrin::qt::ToU16(asked.text), asked.kind, asked.moraeMin, asked.moraeMax});
}

}  // namespace

Q_DECLARE_METATYPE(Asked)
Q_DECLARE_METATYPE(Gender)

class FindPanelTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> form_;

    template <typename T = QWidget>
    T* Control(Role role) const {
        T* widget = form_->findChild<T*>(ObjectName(role));
        if (widget == nullptr) qFatal("no control for role %d", int(role));
        return widget;
    }
    NameGrid* Grid() const { return Control<NameGrid>(Role::NameGrid); }
    QLineEdit* PageBox() const { return Control<QLineEdit>(Role::PageBox); }
    FindPanel* Panel() const { return form_->Finder(); }
    template <typename T>
    T* InPanel(const QString& name) const {
        T* widget = Panel()->findChild<T*>(name);
        if (widget == nullptr) qFatal("no %s in the panel", qPrintable(name));
        return widget;
    }
    QLineEdit* FindText() const { return InPanel<QLineEdit>(ludrin::qt::kFindTextName); }
    QRadioButton* KindRadio(FindKind kind) const {
        return InPanel<QRadioButton>(ludrin::qt::FindKindObjectName(kind));
    }
    QSpinBox* MoraeFrom() const { return InPanel<QSpinBox>(ludrin::qt::kFindMoraeFromName); }
    QSpinBox* MoraeTo() const { return InPanel<QSpinBox>(ludrin::qt::kFindMoraeToName); }
    QLabel* Status() const { return InPanel<QLabel>(ludrin::qt::kFindStatusName); }
    QListWidget* Addresses() const { return InPanel<QListWidget>(ludrin::qt::kFindAddressesName); }

    static void Activate(QWidget* window) {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    // Types a page into the page box, picks a gender and clicks ←確定.
    void ShowPage(int page, Gender gender) {
        Activate(form_.get());
        QLineEdit* box = PageBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::number(page));
        QTest::mouseClick(Control(ludrin::RadioOf(gender)), Qt::LeftButton);
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
        QCOMPARE(ShownPage(), page);
    }

    // The page the grid shows, checked name by name.
    std::optional<int> ShownPage() const {
        const auto page = ludrin::TryParsePage(ludrin::qt::ToU16(PageBox()->text()));
        if (!page) return std::nullopt;
        const auto expected = ludrin::testing_pages::ExpectedPage(*page, ShownGender());
        for (int i = 0; i < kNamesPerPage; ++i) {
            if (Grid()->item(i / kPageColumns, i % kPageColumns)->text() !=
                ToQString(expected[std::size_t(i)])) {
                return std::nullopt;
            }
        }
        return *page;
    }
    Gender ShownGender() const {
        for (const Gender g : {Gender::Male, Gender::Female, Gender::None}) {
            if (Control<QRadioButton>(ludrin::RadioOf(g))->isChecked()) return g;
        }
        return Gender::None;
    }

    Marks GridMarks() const {
        Marks marks{};
        for (int i = 0; i < kNamesPerPage; ++i) {
            marks[std::size_t(i)] = Grid()->IsMarked(i % kPageColumns, i / kPageColumns);
        }
        return marks;
    }

    // Every cell reads its name, and a marked one says it matches.
    void CheckCellsAreReadAsMarked() const {
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(Grid())->tableInterface();
        QVERIFY(table != nullptr);
        for (int row = 0; row < kPageRows; ++row) {
            for (int column = 0; column < kPageColumns; ++column) {
                QString expected = Grid()->item(row, column)->text();
                if (Grid()->IsMarked(column, row)) expected += Text(ludrin::find_text::kMarkedCell);
                QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name), expected);
            }
        }
    }

    // The status line as the session words it, and as a screen reader reads it.
    void CheckStatus() const {
        const QString line =
            Text(Panel()->Session().Line(ludrin::ShownPage{*ShownPage(), ShownGender()}));
        QCOMPARE(Status()->text(), line);
        QCOMPARE(QAccessible::queryAccessibleInterface(Status())->text(QAccessible::Name), line);
    }

    // Ctrl+F from a control of the main window.
    void OpenPanelFrom(QWidget* control) {
        Activate(form_.get());
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Panel() != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Panel()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FindText()));
    }

    // Key by key, as an input method hands over text (keyClicks takes ASCII
    // only).
    static void Type(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void TypeNumber(QSpinBox* box, int value) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->value(), value);
    }

    // Puts a question into the panel's controls with the keyboard and the
    // pointer, leaving the focus in the text box.
    void Ask(const Asked& asked) {
        QTest::mouseClick(KindRadio(asked.kind), Qt::LeftButton);
        if (MoraeFrom()->isEnabled()) {
            TypeNumber(MoraeFrom(), asked.moraeMin);
            TypeNumber(MoraeTo(), asked.moraeMax);
        }
        FindText()->setFocus();
        FindText()->selectAll();
        QTest::keyClick(FindText(), Qt::Key_Backspace);
        Type(FindText(), asked.text);
        QCOMPARE(FindText()->text(), asked.text);
    }

    // Waits until the grid shows `page` with its matches marked, and the
    // status says so.
    void CheckFound(int page, const NameMatcher& matcher) {
        QTRY_COMPARE_WITH_TIMEOUT(ShownPage(), std::optional<int>(page), kSearchTimeoutMs);
        QTRY_VERIFY(!Panel()->Session().Busy());
        QCOMPARE(GridMarks(), matcher.MatchPage(page));
        QVERIFY(GridMarks() != Marks{});
        CheckCellsAreReadAsMarked();
        CheckStatus();
    }

  private slots:
    void initTestCase() { ludrin::qt::SetUpApplication(); }

    void init() {
        form_ = std::make_unique<MainWindow>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), ludrin::testing::kPatienceMs));
    }

    void cleanup() { form_.reset(); }

    // --- Opening, the controls and their order --------------------------------

    void ctrlFOpensThePanelWithItsTextSelected_data() {
        QTest::addColumn<Role>("from");
        QTest::newRow("page box") << Role::PageBox;
        QTest::newRow("grid") << Role::NameGrid;
        QTest::newRow("a button") << Role::NextPageButton;
    }

    void ctrlFOpensThePanelWithItsTextSelected() {
        QFETCH(Role, from);
        QVERIFY(Panel() == nullptr);  // built on first use
        OpenPanelFrom(Control(from));
        QCOMPARE(Panel()->windowTitle(), Text(ludrin::find_text::kTitle));
        QVERIFY(!Panel()->isModal());
        QCOMPARE(FindText()->placeholderText(), Text(ludrin::find_text::kTextHint));
        QVERIFY(KindRadio(FindKind::StartsWith)->isChecked());
        // Beside the main window, not over its names.
        QVERIFY(!Panel()->frameGeometry().intersects(form_->frameGeometry()));

        Type(FindText(), QStringLiteral("サ"));
        QTest::keyClick(FindText(), Qt::Key_Escape);  // nothing runs: Esc closes
        QTRY_VERIFY(!Panel()->isVisible());
        OpenPanelFrom(Control(from));
        QCOMPARE(FindText()->selectedText(), QStringLiteral("サ"));
    }

    void kindsChooseTheirButtonsAndTabGoesThroughThePanel() {
        OpenPanelFrom(PageBox());
        struct Step {
            FindKind kind;
            std::vector<QWidget*> chain;  // Tab from the text box, round to it
        };
        auto button = [this](Button b) -> QWidget* { return Panel()->ButtonOf(b); };
        const Step steps[] = {
            {FindKind::Where,
             {KindRadio(FindKind::Where), button(Button::Where), button(Button::Clear),
              button(Button::Close), Addresses()}},
            {FindKind::EndsWith,
             {KindRadio(FindKind::EndsWith), MoraeFrom(), MoraeTo(), button(Button::Previous),
              button(Button::Next), button(Button::Clear), button(Button::Close)}},
        };
        for (const Step& step : steps) {
            QTest::mouseClick(KindRadio(step.kind), Qt::LeftButton);
            const bool whole = step.kind == FindKind::Where;
            for (QWidget* w : {static_cast<QWidget*>(MoraeFrom()), static_cast<QWidget*>(MoraeTo()),
                               button(Button::Previous), button(Button::Next)}) {
                QCOMPARE(w->isEnabled(), !whole);
            }
            QCOMPARE(button(Button::Where)->isEnabled(), whole);
            QCOMPARE(Addresses()->isEnabled(), whole);
            // Enter's button is drawn as the default.
            QVERIFY(Panel()->ButtonOf(whole ? Button::Where : Button::Next)->isDefault());

            FindText()->setFocus();
            for (QWidget* expected : step.chain) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), expected);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FindText()));
        }
    }

    // --- Finding pages ---------------------------------------------------------

    void enterAndShiftEnterFindPagesWithMatches_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<Gender>("gender");
        QTest::addColumn<Asked>("asked");
        QTest::newRow("starts サ") << 12 << Gender::Male << Asked{FindKind::StartsWith, "サ"};
        QTest::newRow("starts サ, 3 morae")
            << 0 << Gender::Female << Asked{FindKind::StartsWith, "サ", 3, 3};
        QTest::newRow("ends ン, wrapping")
            << 2147483647 << Gender::None << Asked{FindKind::EndsWith, "ン"};
        QTest::newRow("contains, in rōmaji")
            << -40 << Gender::Male << Asked{FindKind::Contains, "rin"};
        QTest::newRow("morae only, 6 to 6")
            << 100 << Gender::Female << Asked{FindKind::StartsWith, "", 6, 6};
    }

    void enterAndShiftEnterFindPagesWithMatches() {
        QFETCH(int, page);
        QFETCH(Gender, gender);
        QFETCH(Asked, asked);
        ShowPage(page, gender);
        OpenPanelFrom(Grid());
        Ask(asked);
        const NameMatcher matcher(gender, PatternOf(asked));
        QCOMPARE(matcher.status(), NameMatcher::Status::Ready);

        QTest::keyClick(FindText(), Qt::Key_Return);
        const std::int32_t next = *matcher.FindPage(page, true);
        CheckFound(next, matcher);

        // Shift+Enter, from the morae box: back past the page asked from.
        MoraeTo()->setFocus();
        QTest::keyClick(MoraeTo(), Qt::Key_Return, Qt::ShiftModifier);
        const std::int32_t back = *matcher.FindPage(next, false);
        CheckFound(back, matcher);
        QCOMPARE(ShownGender(), gender);
    }

    void marksFollowThePageUntilCleared() {
        ShowPage(12, Gender::Male);
        OpenPanelFrom(PageBox());
        const Asked asked{FindKind::StartsWith, "サ"};
        Ask(asked);
        QTest::keyClick(FindText(), Qt::Key_Enter, Qt::KeypadModifier);
        const NameMatcher male(Gender::Male, PatternOf(asked));
        const std::int32_t found = *male.FindPage(12, true);
        CheckFound(found, male);

        // Esc with nothing running closes the panel; the marks stay, and
        // follow every command of the main window.
        QTest::keyClick(FindText(), Qt::Key_Escape);
        QTRY_VERIFY(!Panel()->isVisible());
        Activate(form_.get());
        QTest::mouseClick(Control(Role::NextPageButton), Qt::LeftButton);
        QCOMPARE(ShownPage(), found + 1);
        QCOMPARE(GridMarks(), male.MatchPage(found + 1));
        QTest::mouseClick(Control(Role::FemaleRadio), Qt::LeftButton);
        const NameMatcher female(Gender::Female, PatternOf(asked));
        QCOMPARE(GridMarks(), female.MatchPage(found + 1));
        CheckCellsAreReadAsMarked();

        // F3 in the main window asks again, in the gender shown.
        QTest::keyClick(Grid(), Qt::Key_F3);
        CheckFound(*female.FindPage(found + 1, true), female);
        QTest::keyClick(Grid(), Qt::Key_F3, Qt::ShiftModifier);
        CheckFound(*female.FindPage(*female.FindPage(found + 1, true), false), female);

        // 消去: no marks, no status, on this page or the next.
        OpenPanelFrom(Grid());
        QTest::mouseClick(Panel()->ButtonOf(Button::Clear), Qt::LeftButton);
        QCOMPARE(GridMarks(), Marks{});
        QCOMPARE(Status()->text(), QString());
        CheckCellsAreReadAsMarked();
        QTest::mouseClick(Control(Role::NextPageButton), Qt::LeftButton);
        QCOMPARE(GridMarks(), Marks{});
        // And F3 has no question to ask.
        const std::optional<int> shown = ShownPage();
        QTest::keyClick(Grid(), Qt::Key_F3);
        QCOMPARE(ShownPage(), shown);
    }

    // The grid in Latin letters: the marks stay on their cells and are read
    // out with the readings, and a find typed in rōmaji marks what it did.
    void marksAndFindsAreTheSameInLatinLetters() {
        ShowPage(12, Gender::Male);
        OpenPanelFrom(PageBox());
        const Asked asked{FindKind::EndsWith, "son"};
        Ask(asked);
        QTest::keyClick(FindText(), Qt::Key_Return);
        const NameMatcher matcher(Gender::Male, PatternOf(asked));
        const std::int32_t found = *matcher.FindPage(12, true);
        CheckFound(found, matcher);
        const Marks marks = GridMarks();

        form_->SetReadingsShown(true);
        QCOMPARE(GridMarks(), marks);
        CheckCellsAreReadAsMarked();
        for (int i = 0; i < kNamesPerPage; ++i) {
            if (!marks[std::size_t(i)]) continue;
            QVERIFY2(Grid()
                         ->item(i / kPageColumns, i % kPageColumns)
                         ->text()
                         .endsWith(QStringLiteral("son")),
                     qPrintable(Grid()->item(i / kPageColumns, i % kPageColumns)->text()));
        }
        // Enter again: the next page with a match, its cells marked as always.
        QTest::keyClick(FindText(), Qt::Key_Return);
        const std::int32_t next = *matcher.FindPage(found, true);
        QTRY_COMPARE_WITH_TIMEOUT(PageBox()->text(), QString::number(next), kSearchTimeoutMs);
        QTRY_VERIFY(!Panel()->Session().Busy());
        QCOMPARE(GridMarks(), matcher.MatchPage(next));
        CheckCellsAreReadAsMarked();
    }

    void aQuestionWithoutAnswerSaysWhy() {
        // Nothing shown yet: the page box's page is shown first.
        OpenPanelFrom(PageBox());
        Ask({FindKind::StartsWith, "サ", 5, 3});
        QTest::keyClick(FindText(), Qt::Key_Return);
        QCOMPARE(ShownPage(), 0);
        QVERIFY(!Panel()->Session().Busy());
        QCOMPARE(Status()->text(), QStringLiteral("モーラ数の範囲が正しくありません"));
        QCOMPARE(GridMarks(), Marks{});
    }

    // --- A whole name --------------------------------------------------------

    void aWholeNameIsCountedAndItsAddressesShown() {
        ShowPage(0, Gender::Male);
        OpenPanelFrom(Grid());
        const QString name = QStringLiteral("サユモソン");  // 0:B1
        Ask({FindKind::Where, name});
        QTest::keyClick(FindText(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!Panel()->Session().Busy(), kSearchTimeoutMs);

        const ludrin::NameLocator locator(Gender::Male, ludrin::qt::ToU16(name));
        QCOMPARE(Panel()->Session().Count(), std::optional<std::uint64_t>(locator.Count()));
        QCOMPARE(Status()->text().left(5), QStringLiteral("全ページで"));
        CheckStatus();
        QCOMPARE(ShownPage(), 0);  // counting moves no page
        QVERIFY(GridMarks()[1]);
        const auto& addresses = Panel()->Session().Addresses();
        QCOMPARE(Addresses()->count(), int(addresses.size()));
        QVERIFY(Addresses()->count() > 2);
        for (int i = 0; i < Addresses()->count(); ++i) {
            QCOMPARE(Addresses()->item(i)->text(),
                     Text(ludrin::FindSession::AddressText(addresses[std::size_t(i)])));
        }
        QVERIFY(!Addresses()->findItems(QStringLiteral("0:B1"), Qt::MatchExactly).isEmpty());

        // An item activated by Enter, then one by a double click: its page is
        // shown with its cell selected in the grid, which has the focus.
        const int rows[] = {0, Addresses()->count() - 1};
        for (const int row : rows) {
            Activate(Panel());
            const ludrin::CellAddress at = addresses[std::size_t(row)];
            if (row == 0) {
                Addresses()->setFocus();
                Addresses()->setCurrentRow(0);
                QTest::keyClick(Addresses(), Qt::Key_Return);
            } else {
                Addresses()->scrollToItem(Addresses()->item(row));
                const QRect item = Addresses()->visualItemRect(Addresses()->item(row));
                // As the window system hands a double click to a widget.
                QTest::mouseClick(Addresses()->viewport(), Qt::LeftButton, {}, item.center());
                QTest::mouseDClick(Addresses()->viewport(), Qt::LeftButton, {}, item.center());
                QTest::mouseRelease(Addresses()->viewport(), Qt::LeftButton, {}, item.center());
            }
            QCOMPARE(ShownPage(), at.page);
            QCOMPARE(Grid()->selectedItems(),
                     QList<QTableWidgetItem*>{Grid()->item(at.row, at.column)});
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));
            QVERIFY(Grid()->IsMarked(at.column, at.row));
            // The list stays as it was: activating asks nothing.
            QCOMPARE(Addresses()->count(), int(addresses.size()));
        }
    }

    // --- Rare patterns and a search of every page ------------------------------

    void aRarePatternOrOneOnNoPageIsAnsweredAtOnce_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("line");
        // 242 names over all pages; the first after page 0 is on 36474559.
        QTest::newRow("rare") << "クァクァクァタイガー" << 36474559
                              << QStringLiteral("全ページで 242 件 — 1 件一致");
        // Past every quick refusal, yet no man's name holds it.
        QTest::newRow("nowhere")
            << "クァクァクァクァ" << 0
            << QStringLiteral("一致するページはありません — このページに一致はありません");
    }

    void aRarePatternOrOneOnNoPageIsAnsweredAtOnce() {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(QString, line);
        ShowPage(0, Gender::Male);
        OpenPanelFrom(Grid());
        Ask({FindKind::StartsWith, text});
        QSignalSpy answers(Panel(), &FindPanel::answerArrived);
        QTest::keyClick(FindText(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, kSearchTimeoutMs);
        // Solved by the plan after the first pages, never sought page by
        // page: told by the job itself, whatever the machine's speed. (That
        // an answer sooner than the quiet time shows no progress is held,
        // on its own clock, by the core's tests.)
        QVERIFY(Panel()->Session().AnswerSolved());
        QVERIFY(Panel()->Session().AnswerBuilt() <= NameMatcher::kQuickPages);
        QCOMPARE(ShownPage(), std::optional<int>(page));
        const NameMatcher matcher(Gender::Male, PatternOf({FindKind::StartsWith, text}));
        QCOMPARE(GridMarks(), matcher.MatchPage(page));
        QCOMPARE(Status()->text(), line);
    }

    void aLongSearchShowsProgressLeavesTheWindowFreeAndStopsOnEsc() {
        // Few names match it, so it would be solved at once: sought page by
        // page instead, as a search that takes its time.
        const ludrin::testing::ScopedPatternScanning scanning;
        ShowPage(0, Gender::Male);
        OpenPanelFrom(Grid());
        // Past every quick refusal, and on no page: a man's name has at most
        // three syllables before its ending, and no ending starts with クァ.
        Ask({FindKind::StartsWith, "クァクァクァクァ"});
        QSignalSpy answers(Panel(), &FindPanel::answerArrived);
        QTest::keyClick(FindText(), Qt::Key_Return);
        QVERIFY(Panel()->Session().Busy());
        // Its progress shows once it has run a moment, and moves.
        const QString searching = QStringLiteral("探しています… ");
        QTRY_VERIFY_WITH_TIMEOUT(Status()->text().startsWith(searching), kSearchTimeoutMs);
#if !defined(__SANITIZE_ADDRESS__)
        // Its pages are counted a million at a time: a moment in an
        // optimised build, far longer under the sanitizers.
        const QString first = Status()->text();
        QTRY_VERIFY_WITH_TIMEOUT(Status()->text() != first, kSearchTimeoutMs);
        QVERIFY(Status()->text().startsWith(searching));
#endif

        // The main window still works while it runs.
        Activate(form_.get());
        QTest::mouseClick(Control(Role::NextPageButton), Qt::LeftButton);
        QCOMPARE(ShownPage(), 1);
        QVERIFY(Panel()->Session().Busy());

        Activate(Panel());
        QTest::keyClick(FindText(), Qt::Key_Escape);
        const QString stopped = QStringLiteral("中止しました");
        QVERIFY(Status()->text().startsWith(stopped));  // then the page's marks
        QVERIFY(Panel()->isVisible());                  // Esc stopped the search, and only that
        // The stopped search's last word is dropped: the page stays.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, kSearchTimeoutMs);
        QCOMPARE(answers.at(0).at(0).toBool(), false);
        QCOMPARE(ShownPage(), 1);
        QVERIFY(Status()->text().startsWith(stopped));

        QTest::keyClick(FindText(), Qt::Key_Escape);
        QTRY_VERIFY(!Panel()->isVisible());
    }
};

QTEST_MAIN(FindPanelTest)
#include "find_panel_test.moc"
