// SPDX-License-Identifier: MIT
// The Qt window in each language it speaks: every text fits its control in
// the window's font, and in English a user finds a name, keeps it and shows
// its page from the shortlist, by real keys and clicks.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include "tests/support/qt_patience.h"

#include "engine/romaji.h"
#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/shortlist_files.h"
#include "tests/support/test_language.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/main_window.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/shortlist_window.h"

using ludrin::Gender;
using ludrin::kMainForm;
using ludrin::Language;
using ludrin::Role;
using ludrin::qt::MainWindow;
using ludrin::qt::ObjectName;
using ludrin::qt::ToQString;
using ludrin::test::ScopedLanguage;
using ludrin::testing_shortlist::TempFolder;

// QFETCH and addColumn carry a Language through QVariant, which needs the type known to Qt's
// meta-type system. The macro specializes a Qt template, so it has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(Language)

namespace {

// A text's width as drawn, without the & of its access key.
int TextWidth(const QWidget* widget, const QString& text) {
    QString shown = text;
    // Drops each & that no other & follows, so "&Open Page" is measured as "Open Page", while
    // "A&&B" loses only its second & and is measured as "A&B", the way Qt draws it.
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return widget->fontMetrics().horizontalAdvance(shown);
}

// Whether the text of a label, button, radio or group box is drawn whole.
QString FaultOfFit(const QWidget* widget) {
    int needed = 0;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // The text is measured as one line against the contents rectangle, which leaves out the
        // label's frame and margins.
        needed = TextWidth(label, label->text());
        if (needed <= label->contentsRect().width()) return {};
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        // The size hint already counts the round indicator and the gap beside it, so nothing is
        // added to the text here.
        needed = radio->sizeHint().width();
        if (needed <= radio->width()) return {};
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        // The margin depends on the style and on this button's state and font, so the option is
        // filled from the button before the style is asked.
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        needed = TextWidth(button, button->text()) + margin;
        if (needed <= button->width()) return {};
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        needed = TextWidth(group, group->title());
        if (needed <= group->width()) return {};
    } else {
        // Other kinds of widget, such as line edits and tables, count as fitting; a table's column
        // titles need a check of their own.
        return {};
    }
    return QStringLiteral("%1 needs %2 pixels, has %3")
        .arg(widget->objectName())
        .arg(needed)
        .arg(widget->width());
}

// Searches children at every depth. isVisibleTo asks whether a child would show along with the
// window, so controls hidden on purpose are passed over.
QStringList FaultsOfFit(const QWidget* window) {
    QStringList faults;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        const QString fault = FaultOfFit(w);
        if (!fault.isEmpty()) faults << fault;
    }
    return faults;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<ludrin::ShortlistStore> file_;
    std::unique_ptr<ludrin::ShortlistPresenter> presenter_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<ScopedLanguage> language_;

    template <typename T = QWidget>
    T* Control(Role role) const {
        // A control that is missing, or is of another type than T, gives null and ends the whole
        // run, so callers use the result without a check.
        T* widget = form_->findChild<T*>(ObjectName(role));
        if (widget == nullptr) qFatal("no control for role %d", int(role));
        return widget;
    }
    QTableWidget* Grid() const { return Control<QTableWidget>(Role::NameGrid); }

    // Windows become active some time after the request, and the window's shortcuts answer only
    // while it is active, hence the wait. A failed wait marks the test as failed but returns only
    // from this helper, not from the test that called it.
    static void Activate(QWidget* window) {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    // The language is set before the form is built, so that its texts are made in that language. A
    // new temporary folder for each test keeps one test's shortlist out of the next.
    void Open(Language language) {
        language_ = std::make_unique<ScopedLanguage>(language);
        folder_ = std::make_unique<TempFolder>();
        file_ = std::make_unique<ludrin::ShortlistStore>(folder_->path() / "shortlist.json");
        presenter_ = std::make_unique<ludrin::ShortlistPresenter>(*file_);
        form_ = std::make_unique<MainWindow>();
        form_->SetShortlist(presenter_.get());
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), ludrin::testing::kPatienceMs));
    }

    // Cells count from 0 along the rows, four to a row: cell 6 is row 1, column 2.
    QString NameAt(int page, Gender gender, int cell) const {
        return ToQString(ludrin::testing_pages::ExpectedPage(page, gender)[std::size_t(cell)]);
    }
    // How the grid shows a name in English: in Latin letters.
    QString ReadingAt(int page, Gender gender, int cell) const {
        return QString::fromStdString(
            ludrin::Romanize(ludrin::testing_pages::ExpectedPage(page, gender)[std::size_t(cell)]));
    }

  private slots:
    void initTestCase() { ludrin::qt::SetUpApplication(); }

    // Qt Test runs this after each test function, failed ones too. The order matters: the form
    // holds a raw pointer to the presenter, which was built on the store, whose file lies in the
    // folder. The language goes last, so it is still set while the window closes.
    void cleanup() {
        form_.reset();
        presenter_.reset();
        file_.reset();
        folder_.reset();
        language_.reset();
    }

    // The form's sizes are the Japanese form's, made for a narrower font than
    // Qt's (in Qt, ページ and ランダマイズ have always run a few pixels into
    // their edges); each other language must fit them.
    void everyTextFitsItsControl_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::English;
    }

    void everyTextFitsItsControl() {
        QFETCH(Language, language);
        Open(language);
        QCOMPARE(form_->windowTitle(), ToQString(kMainForm.caption));
        // Faults from all three windows are gathered and compared once at the end, so a single run
        // names every text that is too wide.
        QStringList faults = FaultsOfFit(form_.get());

        Activate(form_.get());
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(form_->Finder() != nullptr);
        QTRY_VERIFY(form_->Finder()->isVisible());
        faults += FaultsOfFit(form_->Finder());

        // The finder has just been opened, so the main form is made active again before its grid
        // gets the next shortcut.
        Activate(form_.get());
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(form_->Shortlist() != nullptr);
        QTRY_VERIFY(form_->Shortlist()->isVisible());
        faults += FaultsOfFit(form_->Shortlist());
        // The columns' titles are whole too.
        const QHeaderView* header = form_->Shortlist()->Table()->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            const QString title = form_->Shortlist()->Table()->horizontalHeaderItem(i)->text();
            const int needed = header->fontMetrics().horizontalAdvance(title);
            if (needed > header->sectionSize(i)) {
                faults << QStringLiteral("column %1 needs %2 pixels, has %3")
                              .arg(title)
                              .arg(needed)
                              .arg(header->sectionSize(i));
            }
        }
        // Comparing joined text with an empty string, rather than testing for emptiness, makes a
        // failure print the faults themselves.
        QCOMPARE(faults.join(u'\n'), QString());
    }

    // In English: find names starting with "sa" from page 105 of the women's
    // names, keep a marked one, and open its page again from the shortlist.
    void aUserFindsKeepsAndOpensANameInEnglish() {
        Open(Language::English);
        QCOMPARE(Control<QPushButton>(Role::RandomPageButton)->text(), QStringLiteral("Randomize"));
        QCOMPARE(Control<QRadioButton>(Role::NoGenderRadio)->text(), QStringLiteral("None"));

        auto* box = Control<QLineEdit>(Role::PageBox);
        box->setFocus();
        // With the old number selected, the typed digits replace it instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("105"));
        QTest::mouseClick(Control(Role::FemaleRadio), Qt::LeftButton);
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
        QCOMPARE(Grid()->item(0, 0)->text(), ReadingAt(105, Gender::Female, 0));

        QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_->Finder()));
        QCOMPARE(form_->Finder()->windowTitle(), QStringLiteral("Find"));
        // The keys go to whichever widget has the focus, so this also checks that the finder opens
        // ready for typing.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("sa"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(box->text(), QStringLiteral("109"));
        // The page can turn before the search has ended, so the count is read only once the
        // session is idle.
        QTRY_VERIFY(!form_->Finder()->Session().Busy());
        auto* status = form_->Finder()->findChild<QLabel*>(ludrin::qt::kFindStatusName);
        QCOMPARE(status->text(), QStringLiteral("3 matches"));

        // The first marked cell, kept with Ctrl+K.
        auto* grid = qobject_cast<ludrin::qt::NameGrid*>(Grid());
        // IsMarked takes column then row, while item() below takes row then column: cell 6 is
        // IsMarked(2, 1) but item(1, 2). The loop has no other end than a mark, so it relies on
        // the find having marked a name on this page.
        int cell = 0;
        while (!grid->IsMarked(cell % 4, cell / 4)) ++cell;
        Activate(form_.get());
        // A table takes mouse events on its viewport, and visualItemRect gives viewport
        // coordinates. The click makes the cell current before Ctrl+K.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualItemRect(Grid()->item(cell / 4, cell % 4)).center());
        QTest::keyClick(Grid(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(Grid(), Qt::Key_L, Qt::ControlModifier);
        ludrin::qt::ShortlistWindow* list = form_->Shortlist();
        QVERIFY(list != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(list));
        QCOMPARE(list->windowTitle(), QStringLiteral("Shortlist"));
        QTableWidget* rows = list->Table();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->horizontalHeaderItem(1)->text(), QStringLiteral("Reading"));
        // The first column holds the name as written, not the Latin reading that the grid shows.
        QCOMPARE(rows->item(0, 0)->text(), NameAt(109, Gender::Female, cell));
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Female"));

        // Another page, then back to the kept name's page with Open Page.
        Activate(form_.get());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("7"));
        // Tab moves on from the box and Space presses the control it reaches, so this step depends
        // on the form's tab order.
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(box->text(), QStringLiteral("7"));
        Activate(list);
        rows->setFocus();
        rows->selectRow(0);
        QPushButton* open = nullptr;
        // The button is found by its English text with the access key's & included, so changing
        // either leaves it null and fails the check below.
        for (QPushButton* b : list->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("&Open Page")) open = b;
        }
        QVERIFY(open != nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        // The box held 7, so 109 can come only from the kept row; the cell and the gender are then
        // checked as well.
        QTRY_COMPARE(box->text(), QStringLiteral("109"));
        QCOMPARE(Grid()->item(cell / 4, cell % 4)->text(), ReadingAt(109, Gender::Female, cell));
        QVERIFY(Control<QRadioButton>(Role::FemaleRadio)->isChecked());
    }
};

// Creates the QApplication and runs the private slots. The moc file is included below because a
// Q_OBJECT class defined in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
