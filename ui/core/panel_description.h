// SPDX-License-Identifier: MIT
// The find panel and the shortlist window as data, as the main form is
// (form_description.h): their controls with their texts, what each is for
// and does, their boxes at 96 dpi for a window that places its controls
// itself, what each does when the panel grows wider for a language's longer
// words, the tab order, and the layout a toolkit that lays out by rows and
// columns builds. Generated at build time from the Designer files
// ui/form/find_panel.ui and ui/form/shortlist_window.ui.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "texts/text.h"
#include "ui/core/find_commands.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin {

enum class PanelControlKind { Label, Edit, Radio, Spin, Button, List, Table };

// What a control is for in the panel.
enum class PanelRole {
    TextLabel,
    Text,  // the name asked for
    KindLabel,
    Kind,  // one radio a kind of match
    MoraeLabel,
    MoraeFrom,
    MoraeToLabel,
    MoraeTo,
    Button,  // what it does: its `control`
    Line,    // the line under the buttons, told to screen readers
    AddressesLabel,
    Addresses,  // 完全一致's nearest addresses
    Table,      // the shortlist's names
};

// What a control on the right does when the panel grows wider.
enum class Grow { No, Wider, Along };

struct PanelControlDesc {
    std::string_view name;  // the Designer file's object name
    PanelControlKind kind;
    PanelRole role;
    int left, top, width, height;  // at 96 dpi, as drawn for the Japanese words
    Grow grow;
    Text text;     // caption, or a spin box's text for 0
    Text hint;     // an edit's text while empty
    int tabOrder;  // -1 for none; radios: the group's place
    bool checked;
    std::optional<FindControl> control;              // buttons, morae boxes, the list
    std::optional<FindKind> findKind;                // radios
    std::optional<ShortlistAction> shortlistAction;  // the shortlist's buttons
    std::string_view buddy;                          // a label: the control its access key reaches
};

// The layout, as nested boxes: each item names its parent item (-1: the
// panel) and, in a grid, its row and column.
struct PanelLayoutItem {
    enum class Kind { Column, Row, Grid, Control, Stretch };
    Kind kind;
    int parent;
    int row, column;
    int control;  // Control: its place in `controls`
};

struct PanelDesc {
    std::string_view name;
    Text caption;
    int clientWidth, clientHeight;               // at 96 dpi
    int margin;                                  // around the controls
    int radioGap;                                // between radios laid out again for their words
    std::span<const PanelControlDesc> controls;  // in creation and tab order
    std::span<const PanelLayoutItem> layout;

    const PanelControlDesc* Find(PanelRole role) const;
    const PanelControlDesc* Find(FindControl control) const;
    const PanelControlDesc* Find(ShortlistAction action) const;
};

extern const PanelDesc kFindPanel;
extern const PanelDesc kShortlistWindow;

// Where each control goes (in the description's order, at 96 dpi) once the
// window knows how wide each radio's words draw (`radioNeeded`, in the
// radios' order): the radios in their row as the main form's are
// (LayOutRadioRow), and the panel as much wider as they then run past its
// right margin, the controls that grow taking that room.
struct PanelBoxes {
    std::vector<ControlBox> boxes;
    int clientWidth;
};
PanelBoxes LayOut(const PanelDesc& panel, std::span<const int> radioNeeded);

}  // namespace ludrin
