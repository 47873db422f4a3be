// SPDX-License-Identifier: MIT
// The find panel as its Designer file describes it, for every front end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts/text.h"
#include "ui/core/panel_description.h"

namespace ludrin {
namespace {

// Holds the tables that describe the find panel and the shortlist window to their rules: which
// controls they have, their access keys, their places and how they grow. Most expected values are
// read from the tables themselves, so a control can be moved without touching these tests while
// the rules still hold. The language is shared by the whole program, so the access key test, which
// switches it, sets Japanese again at the end for whatever runs next.
TEST(FindPanelDescription, HoldsEveryControlOnceAndTheKindsInOrder) {
    for (const FindControlDesc& d : kFindControls) {
        int found = 0;
        // Each match adds one, so a missing control gives 0 and a doubled one 2.
        for (const PanelControlDesc& c : kFindPanel.controls) found += c.control == d.control;
        EXPECT_EQ(found, 1) << d.name;
    }
    std::vector<FindKind> radios;
    for (const PanelControlDesc& c : kFindPanel.controls) {
        // Every radio must have a kind set, since it is read here without a check.
        if (c.kind == PanelControlKind::Radio) radios.push_back(*c.findKind);
    }
    // The loop below indexes both lists by the same i, so it must not start when their lengths
    // differ.
    ASSERT_EQ(radios.size(), kFindKinds.size());
    for (std::size_t i = 0; i < radios.size(); ++i) EXPECT_EQ(radios[i], kFindKinds[i].kind);
    // The texts the code names are the panel's.
    EXPECT_TRUE(kFindPanel.caption == find_text::kTitle);
    EXPECT_TRUE(kFindPanel.Find(FindControl::Where)->text == find_text::kWhere);
    EXPECT_TRUE(kFindPanel.Find(PanelRole::Text)->hint == find_text::kTextHint);
}

TEST(PanelDescriptions, AccessKeysReachTheirControlsAndDifferInEveryLanguage) {
    for (const PanelDesc* panel : {&kFindPanel, &kShortlistWindow}) {
        for (const Language language : {Language::Japanese, Language::English}) {
            // Must come before the texts are read, because a text gives its words in the language
            // set at that moment.
            SetLanguage(language);
            // A new set for each panel and language: the same key may serve in both panels, or in
            // both languages.
            std::set<char16_t> keys;
            for (const PanelControlDesc& c : panel->controls) {
                const std::u16string_view text = c.text;
                const std::size_t amp = text.find(u'&');
                if (amp == std::u16string_view::npos || c.kind == PanelControlKind::Spin) continue;
                // Small letters are folded to capitals, so &f and &F count as the same key.
                const char16_t key = text[amp + 1] >= u'a' && text[amp + 1] <= u'z'
                                         ? char16_t(text[amp + 1] - u'a' + u'A')
                                         : text[amp + 1];
                EXPECT_TRUE(keys.insert(key).second) << std::string(c.name);
                // A label's key goes to the control it names, which takes Tab.
                if (c.kind == PanelControlKind::Label) {
                    bool reached = false;
                    // The label names its control by buddy; a tab order below zero would mean that
                    // control takes no Tab.
                    for (const PanelControlDesc& b : panel->controls)
                        reached |= b.name == c.buddy && b.tabOrder >= 0;
                    EXPECT_TRUE(reached) << std::string(c.name);
                }
            }
        }
    }
    SetLanguage(Language::Japanese);
}

TEST(ShortlistWindowDescription, HoldsAButtonForEachActionUnderTheTable) {
    const PanelControlDesc* table = kShortlistWindow.Find(PanelRole::Table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tabOrder, 0);  // the names first
    // Holds the right edge of the button before, starting from the margin. A button that overlaps
    // its neighbour or stands out of order begins left of it and fails.
    int left = kShortlistWindow.margin;
    for (const ShortlistActionDesc& a : kShortlistActions) {
        const PanelControlDesc* button = kShortlistWindow.Find(a.action);
        ASSERT_NE(button, nullptr) << a.name;
        EXPECT_TRUE(button->text == a.text) << a.name;
        // In a row under the table, left to right in the actions' order.
        EXPECT_GE(button->left, left) << a.name;
        EXPECT_GE(button->top, table->top + table->height) << a.name;
        left = button->left + button->width;
    }
    int columns = 0;
    for (const ShortlistColumnDesc& c : kShortlistColumns) columns += c.width;
    EXPECT_LE(columns, table->width);  // every column shows at first
}

TEST(FindPanelDescription, GrowsAsMuchWiderAsTheKindsNeed) {
    // The widths go to LayOut in the order the radios have in the table, one for each.
    std::vector<int> fit;
    for (const PanelControlDesc& c : kFindPanel.controls) {
        if (c.kind == PanelControlKind::Radio) fit.push_back(c.width);
    }
    // Japanese fits: the panel as drawn.
    const PanelBoxes drawn = LayOut(kFindPanel, fit);
    EXPECT_EQ(drawn.clientWidth, kFindPanel.clientWidth);
    for (std::size_t i = 0; i < drawn.boxes.size(); ++i) {
        const PanelControlDesc& c = kFindPanel.controls[i];
        EXPECT_EQ(drawn.boxes[i], (ControlBox{c.left, c.top, c.width, c.height})) << c.name;
    }
    // Each kind 30 pixels wider: the panel grows, and what grows takes the
    // room.
    std::vector<int> longer = fit;
    for (int& n : longer) n += 30;
    const PanelBoxes wide = LayOut(kFindPanel, longer);
    // How much the panel grows is left to LayOut. The checks below only require that the same
    // amount reaches each control that grows.
    const int extra = wide.clientWidth - kFindPanel.clientWidth;
    EXPECT_GT(extra, 0);
    const ControlBox* last = nullptr;
    for (std::size_t i = 0; i < wide.boxes.size(); ++i) {
        const PanelControlDesc& c = kFindPanel.controls[i];
        const ControlBox& box = wide.boxes[i];
        if (c.kind == PanelControlKind::Radio) {
            // The box is a reference into wide.boxes, so the pointer still holds after the loop,
            // when it stands for the last radio in the table.
            last = &box;
            EXPECT_EQ(box.width, c.width + 30) << c.name;
            // A radio has only its width checked here, as its place can shift with the radios
            // before it.
            continue;
        }
        // Wider adds the extra to the width and keeps the left edge, Along moves the left edge and
        // keeps the width, and a control with neither keeps both. With 40 pixels extra, a Wider
        // box 200 across becomes 240.
        EXPECT_EQ(box.width, c.width + (c.grow == Grow::Wider ? extra : 0)) << c.name;
        EXPECT_EQ(box.left, c.left + (c.grow == Grow::Along ? extra : 0)) << c.name;
    }
    // The last kind ends at the wider panel's margin.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->left + last->width, wide.clientWidth - kFindPanel.margin);
}

}  // namespace
}  // namespace ludrin
