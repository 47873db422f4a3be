// SPDX-License-Identifier: MIT
// The main window's menu bar, driven as a user drives it, in each language:
// every menu opened by the pointer and by Alt and its letter, a name kept
// from Edit, the shortlist exported from File, a find from Find, About and
// the keys' help from Help.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/qt_modals.h"
#include "tests/support/qt_patience.h"
#include "tests/support/shortlist_files.h"
#include "tests/support/test_language.h"
#include "ui/core/form_description.h"
#include "ui/core/menu_bar.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/main_window.h"
#include "ui/qt/menu_bar.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/shortlist_window.h"

using ludrin::GridAction;
using ludrin::kMenuBar;
using ludrin::Language;
using ludrin::MenuCommand;
using ludrin::MenuItemDesc;
using ludrin::MenuItemKind;
using ludrin::Role;
using ludrin::qt::MainWindow;
using ludrin::qt::ObjectName;
using ludrin::qt::ToQString;
using ludrin::test::ScopedLanguage;
using ludrin::testing::Box;
using ludrin::testing::Modals;
using ludrin::testing::SaveAs;
using ludrin::testing_shortlist::TempFolder;

// Checks a real main window's menu bar against the kMenuBar table and runs its commands with
// simulated clicks and keys. A test builds its window with MakeWindow, looks up a menu and item
// through Find, and has Choose open that menu and click the item; the outcome is then read from
// the window, the disk or the dialogs that Modals records. The fixture's objects depend on one
// another, so MakeWindow builds them in that order and cleanup, which Qt Test runs after each test
// row, takes them down in reverse. Five of the seven tests run once in Japanese and once in
// English.
Q_DECLARE_METATYPE(Language)

namespace {

// The access key of a menu's text: "ファイル(&F)" and "&File" give F.
Qt::Key AccessKey(const QString& text) {
    // The letter after the first '&' becomes a key code by its distance from 'A': in "&File", F is
    // 5 past A, and Qt::Key_A + 5 is Qt::Key_F. The text must hold an '&' with a Latin letter
    // after it; otherwise the result is not the menu's access key.
    const qsizetype at = text.indexOf(u'&');
    return Qt::Key(Qt::Key_A + (text.at(at + 1).toUpper().unicode() - u'A'));
}

}  // namespace

class MenuBarTest : public QObject {
    Q_OBJECT

  private:
    // Held as long as the window lives, so that the window's texts and the texts a test expects
    // are taken in the same language.
    std::optional<ScopedLanguage> language_;
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<ludrin::ShortlistStore> file_;
    std::unique_ptr<ludrin::ShortlistPresenter> presenter_;
    // Declared after the objects it depends on, so that member destruction, which runs in reverse
    // order, would also take the window down first.
    std::unique_ptr<MainWindow> form_;

    std::filesystem::path ShortlistPath() const { return folder_->path() / "shortlist.json"; }

    // The order matters: the language is set before the window makes its texts, the store takes
    // its path from the folder, the presenter is built on the store, and the window has its
    // presenter before it is shown. The wait at the end is needed because access keys and focus
    // depend on the window being active. A failed QVERIFY here returns from this helper, not from
    // the test that called it.
    void MakeWindow(Language language) {
        language_.emplace(language);
        folder_ = std::make_unique<TempFolder>();
        file_ = std::make_unique<ludrin::ShortlistStore>(ShortlistPath());
        presenter_ = std::make_unique<ludrin::ShortlistPresenter>(*file_);
        form_ = std::make_unique<MainWindow>();
        form_->SetShortlist(presenter_.get());
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), ludrin::testing::kPatienceMs));
    }

    template <typename T = QWidget>
    T* Control(Role role) const {
        // A missing control ends the whole run through qFatal, so callers use the result without a
        // null check. T must match the control's real class, as findChild skips objects of other
        // types.
        T* widget = form_->findChild<T*>(ObjectName(role));
        if (widget == nullptr) qFatal("no control for role %d", int(role));
        return widget;
    }
    QTableWidget* Grid() const { return Control<QTableWidget>(Role::NameGrid); }
    QMenu* MenuAt(std::size_t i) const { return form_->Menus()->Menus().at(i); }

    // The old text is selected so that the typed digits replace it; with 7 in the box, typing 12
    // without the selection could leave 712 or 127.
    void ShowPage(int page) {
        auto* box = Control<QLineEdit>(Role::PageBox);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(page));
        QTest::mouseClick(Control(Role::ShowTypedPageButton), Qt::LeftButton);
    }
    // Takes the column first, the reverse of QTableWidget::item. The click goes to the viewport
    // because visualItemRect gives its rectangle in viewport coordinates.
    void SelectCell(int column, int row) {
        const QPoint at = Grid()->visualItemRect(Grid()->item(row, column)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    }

    // The menu of `menu` and the item of `item`, in kMenuBar.
    static std::pair<std::size_t, const MenuItemDesc*> Find(auto&& is) {
        // The first match in table order wins, so a predicate must be narrow enough to fit one
        // item only. The pointer returned leads to the item in the table, not to a copy, and the
        // index is the one MenuAt takes. qFatal does not return, so no value is needed after the
        // loops.
        for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
            for (const MenuItemDesc& item : kMenuBar[m].items) {
                if (is(item)) return {m, &item};
            }
        }
        qFatal("no such menu item");
    }
    QAction* ActionOf(std::size_t menu, const MenuItemDesc& item) const {
        const QString text = ToQString(item.text);
        for (QAction* a : MenuAt(menu)->actions()) {
            // An action's text may carry its key after a tab. Comparing with the tab included
            // keeps one label from matching a longer one: "Find" matches "Find" and "Find\tF3",
            // but not "Find next".
            if (a->text() == text || a->text().startsWith(text + u'\t')) return a;
        }
        qFatal("no action for a menu item");
    }

    // Opens a menu with Alt and its letter, then clicks one of its items.
    void Choose(std::size_t menu, const MenuItemDesc& item) {
        // An earlier command may have left another window active, such as the find panel, and the
        // Alt key has to reach the main window.
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        QTest::keyClick(form_.get(), AccessKey(MenuAt(menu)->title()), Qt::AltModifier);
        QTRY_VERIFY(MenuAt(menu)->isVisible());
        QAction* action = ActionOf(menu, item);
        // Checked only once the menu is open, because items are greyed for the time their menu is
        // shown; a closed menu reports them enabled.
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QTest::mouseClick(MenuAt(menu), Qt::LeftButton, {},
                          MenuAt(menu)->actionGeometry(action).center());
        // The menu must be gone before the next key or click is sent, or the popup would take it.
        QTRY_VERIFY(!MenuAt(menu)->isVisible());
    }
    void ChooseCommand(MenuCommand command) {
        const auto [menu, item] =
            Find([command](const MenuItemDesc& i) { return i.command == command; });
        Choose(menu, *item);
    }
    void ChooseGridAction(GridAction action) {
        const auto [menu, item] = Find([action](const MenuItemDesc& i) {
            // The kind is tested along with the action, so that an item of another kind cannot
            // match through whatever its grid field holds.
            return i.kind == MenuItemKind::Grid && i.grid == action;
        });
        Choose(menu, *item);
    }

    static void Languages() {
        QTest::addColumn<Language>("language");
        QTest::newRow("ja") << Language::Japanese;
        QTest::newRow("en") << Language::English;
    }

  private slots:
    void initTestCase() { ludrin::qt::SetUpApplication(); }

    // Reverse of MakeWindow: the window goes before the presenter it was given, the presenter
    // before its store, and the store before the folder with its file. The language is restored
    // last, after the window that used it.
    void cleanup() {
        form_.reset();
        presenter_.reset();
        file_.reset();
        folder_.reset();
        language_.reset();
    }

    void menusFollowTheDescription_data() { Languages(); }
    void menusFollowTheDescription() {
        QFETCH(Language, language);
        MakeWindow(language);
        const QList<QAction*> titles = form_->Menus()->actions();
        QCOMPARE(titles.size(), qsizetype(kMenuBar.size()));
        for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
            QCOMPARE(titles[qsizetype(m)]->text(), ToQString(kMenuBar[m].title));
            const QList<QAction*> items = MenuAt(m)->actions();
            // Separators count on both sides, so index i means the same item in the menu and in
            // the table.
            QCOMPARE(items.size(), qsizetype(kMenuBar[m].items.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const MenuItemDesc& item = kMenuBar[m].items[std::size_t(i)];
                QAction* a = items[i];
                QCOMPARE(a->isSeparator(), item.kind == MenuItemKind::Separator);
                if (a->isSeparator()) continue;
                // Only the beginning is compared, as the action's text may go on with a tab and
                // the key's name, which is checked next.
                QVERIFY(a->text().startsWith(ToQString(item.text)));
                // The key shown, as a shortcut or after a tab.
                const QString shown = a->shortcut().isEmpty() ? a->text().section(u'\t', 1)
                                                              : a->shortcut().toString();
                QCOMPARE(shown, ToQString(item.keyText));
                if (item.kind == MenuItemKind::Languages) {
                    QCOMPARE(a->menu()->actions().size(), qsizetype(ludrin::kLanguageTags.size()));
                    // The language of this row must be the one ticked, which shows that the
                    // submenu follows the language in force rather than a fixed default.
                    QVERIFY(form_->Menus()->LanguageAction(language)->isChecked());
                }
            }
        }
    }

    void everyMenuOpensByMouseAndByAltLetter_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("menu");
        for (Language language : {Language::Japanese, Language::English}) {
            for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
                // Rows are named by language and menu index, "ja-0" for the first menu in
                // Japanese, so a failure tells which menu did not open. The index is stored as int
                // and turned back into std::size_t in the test.
                QTest::addRow("%s-%d", language == Language::Japanese ? "ja" : "en", int(m))
                    << language << int(m);
            }
        }
    }
    void everyMenuOpensByMouseAndByAltLetter() {
        QFETCH(Language, language);
        QFETCH(int, menu);
        MakeWindow(language);
        QMenu* shown = MenuAt(std::size_t(menu));
        QMenuBar* bar = form_->Menus();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(shown->menuAction()).center());
        QTRY_VERIFY(shown->isVisible());
        // The first Escape closes the popup but can leave the bar itself in keyboard mode. The
        // second one, sent to the active window, ends that, so the access key below starts from a
        // normal window.
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);  // leaves the bar

        // Focus goes back to a text field first, so the second opening does not profit from focus
        // left on the bar by the first.
        Control(Role::PageBox)->setFocus();
        QTest::keyClick(form_.get(), AccessKey(shown->title()), Qt::AltModifier);
        QTRY_VERIFY(shown->isVisible());
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
    }

    // The form's client area, pixel for pixel, is the one the window had
    // before it had a menu bar: grabbed from the screen with the bar, then
    // with the bar gone and the window as much shorter (at the density
    // QT_SCALE_FACTOR gives).
    void theClientAreaIsPixelForPixelTheOneWithoutTheBar() {
        MakeWindow(Language::Japanese);
        ShowPage(12);
        Grid()->setFocus();  // no caret that blinks between the pictures
        QWidget* client = form_->Client();
        // The picture is taken of the client widget alone, so the bar is in neither image and only
        // its effect on the client area can show.
        const QImage withBar = client->grab().toImage();
        const int bar = form_->Menus()->height();
        form_->Menus()->hide();
        // Hiding the bar frees its height. Shrinking the window by the same amount keeps the
        // client area's size, which the two images must share to be compared pixel by pixel.
        form_->resize(form_->width(), form_->height() - bar);
        // The layout moves the client up to the top only when the event loop runs; grabbing
        // earlier could catch it half way.
        QTRY_COMPARE(client->pos(), QPoint(0, 0));
        const QImage withoutBar = client->grab().toImage();
        // Put back before the comparisons, since a failing QCOMPARE leaves the test at once.
        form_->Menus()->show();
        QCOMPARE(withBar.size(), withoutBar.size());
        // A grabbed image is measured in device pixels, so the form's size is multiplied by the
        // density: a width of 400 at scale 1.5 must give 600.
        QCOMPARE(withBar.size(),
                 QSize(ludrin::kMainForm.clientWidth, ludrin::kMainForm.clientHeight) *
                     withBar.devicePixelRatio());
        // Differing pixels are counted rather than failing at the first, so the log says how far
        // apart the pictures are before the check.
        int differ = 0;
        for (int y = 0; y < withBar.height(); ++y) {
            for (int x = 0; x < withBar.width(); ++x)
                differ += withBar.pixel(x, y) != withoutBar.pixel(x, y);
        }
        qInfo("client area %dx%d at scale %g: %d pixels differ", withBar.width(), withBar.height(),
              withBar.devicePixelRatio(), differ);
        QCOMPARE(differ, 0);
    }

    void enabledAsTheGridMenuAndTheFindAllow() {
        MakeWindow(Language::Japanese);
        const auto [edit, keep] = Find([](const MenuItemDesc& i) {
            return i.kind == MenuItemKind::Grid && i.grid == GridAction::Keep;
        });
        const auto [find, next] =
            Find([](const MenuItemDesc& i) { return i.command == MenuCommand::NextMatch; });
        // Only the menu at index `find` is opened below, and both items are read while it is open,
        // so NextMatch and FindAddresses have to be in the same menu for these checks to mean
        // anything.
        const auto [findAgain, addresses] =
            Find([](const MenuItemDesc& i) { return i.command == MenuCommand::FindAddresses; });
        // No page shown: nothing to keep, nothing asked, no name selected.
        QTest::keyClick(form_.get(), AccessKey(MenuAt(edit)->title()), Qt::AltModifier);
        QTRY_VERIFY(MenuAt(edit)->isVisible());
        // Read between opening and closing, the only time the greying applies; the last check of
        // this test reads the same action after closing and wants it enabled.
        QVERIFY(!ActionOf(edit, *keep)->isEnabled());
        QTest::keyClick(MenuAt(edit), Qt::Key_Escape);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        QTest::keyClick(form_.get(), AccessKey(MenuAt(find)->title()), Qt::AltModifier);
        QTRY_VERIFY(MenuAt(find)->isVisible());
        QVERIFY(!ActionOf(find, *next)->isEnabled());
        QVERIFY(!ActionOf(findAgain, *addresses)->isEnabled());
        QTest::keyClick(MenuAt(find), Qt::Key_Escape);
        QTRY_VERIFY(!MenuAt(find)->isVisible());
        // Closed, every item runs by its key again and asks there.
        QVERIFY(ActionOf(edit, *keep)->isEnabled());
    }

    void keepFromEditExportFromFile_data() { Languages(); }
    void keepFromEditExportFromFile() {
        QFETCH(Language, language);
        MakeWindow(language);
        ShowPage(12);
        SelectCell(2, 3);
        ChooseGridAction(GridAction::Keep);
        // A second store on the same path reads the file afresh, so the check covers what was
        // written and not what the window's own store holds in memory.
        ludrin::ShortlistStore disk(ShortlistPath());
        disk.Load();
        QCOMPARE(disk.List().size(), std::size_t(1));
        // Column 2 of row 3 is index 3 * 4 + 2 = 14 in the page's list, which runs row by row with
        // four names to a row.
        QCOMPARE(QString::fromStdString(disk.List().Entries().front().name),
                 ToQString(ludrin::testing_pages::ExpectedPage(12, ludrin::Gender::Male)[14]));

        const QString exported = QString::fromStdString((folder_->path() / "names.csv").string());
        Modals modals;
        // The answer is queued before the command runs, so that it is ready when the file dialog
        // opens.
        modals.Then(SaveAs(exported));
        ChooseCommand(MenuCommand::Export);
        QTRY_VERIFY(std::filesystem::exists(exported.toStdString()));
        // Exporting from the main window's menu also brings up the shortlist window.
        QVERIFY(form_->Shortlist() != nullptr && form_->Shortlist()->isVisible());
    }

    void findFromFind_data() { Languages(); }
    void findFromFind() {
        QFETCH(Language, language);
        MakeWindow(language);
        ChooseGridAction(GridAction::Find);
        QTRY_VERIFY(form_->Finder() != nullptr && form_->Finder()->isVisible());
        // Closed so that the next command has to show the panel again, not merely find it still
        // open.
        form_->Finder()->close();

        // Every address of the selected name: the panel asks for that name
        // whole.
        ShowPage(12);
        SelectCell(2, 3);
        ChooseCommand(MenuCommand::FindAddresses);
        QTRY_VERIFY(form_->Finder()->isVisible());
        const auto* box = form_->Finder()->findChild<QLineEdit*>();
        QVERIFY(box != nullptr);
        // Index 14 is the cell selected above, 3 * 4 + 2, so the panel must have taken its text
        // from the grid's selection.
        QCOMPARE(box->text(),
                 ToQString(ludrin::testing_pages::ExpectedPage(12, ludrin::Gender::Male)[14]));
        QVERIFY(form_->Finder()->Session().Active());
        const auto* whole = form_->Finder()->findChild<QRadioButton*>(
            ludrin::qt::FindKindObjectName(ludrin::FindKind::Where));
        QVERIFY(whole != nullptr && whole->isChecked());

        // Next and previous match now ask again.
        ChooseCommand(MenuCommand::NextMatch);
        // The item was greyed while nothing had been asked. Choose verifies that it is enabled
        // now, and the search must still be active after the step.
        QVERIFY(form_->Finder()->Session().Active());
    }

    void aboutAndHelp_data() { Languages(); }
    void aboutAndHelp() {
        QFETCH(Language, language);
        MakeWindow(language);
        Modals modals;
        ChooseCommand(MenuCommand::About);
        QTRY_COMPARE(modals.boxes.size(), std::size_t(1));
        // Taken as a copy, as are the later ones, because the list of boxes grows with each dialog
        // and a reference into it might not survive that.
        const Box about = modals.boxes.back();
        QCOMPARE(about.name, QStringLiteral("aboutBox"));
        QVERIFY(about.text.contains(QStringLiteral(LUDRIN_TEST_VERSION)));
        QVERIFY(about.text.contains(QStringLiteral("MIT")));
        QVERIFY(about.text.contains(QStringLiteral("2.x")));
        QVERIFY(about.text.contains(QString::fromStdString(ShortlistPath().string())));
        // The text must hold no web address.
        QVERIFY(!about.text.contains(QStringLiteral("http")));

        // F1, and the help lists every item of every menu with its key.
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        // Sent to the page box, so F1 has to work while a text field has the focus.
        QTest::keyClick(Control(Role::PageBox), Qt::Key_F1);
        QTRY_COMPARE(modals.boxes.size(), std::size_t(2));
        const Box help = modals.boxes.back();
        QCOMPARE(help.name, QStringLiteral("helpBox"));
        for (const ludrin::MenuDesc& menu : kMenuBar) {
            for (const MenuItemDesc& item : menu.items) {
                if (item.kind == MenuItemKind::Separator) continue;
                const QString plain = ToQString(ludrin::PlainMenuText(item.text.Shown()));
                // The help text is HTML, so a label is looked for in its escaped form, where '<'
                // stands as "&lt;". The label is also the failure message, naming the item that
                // was left out.
                QVERIFY2(help.text.contains(plain.toHtmlEscaped()), qPrintable(plain));
                QVERIFY(help.text.contains(ToQString(item.keyText)));
            }
        }
        ChooseCommand(MenuCommand::Help);
        QTRY_COMPARE(modals.boxes.size(), std::size_t(3));
        // The menu item and F1 must give the same help, compared with the copy taken of the second
        // box.
        QCOMPARE(modals.boxes.back().text, help.text);
    }
};

// QTEST_MAIN creates the QApplication before any slot runs, so initTestCase can already set it up.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MenuBarTest)
#include "menu_bar_test.moc"
