#pragma once

// How a grid column aligns and presents its values. The entry layouts name
// them without a screen; the grid (core/grid) draws them.

enum ColumnAlignment : int { dbgLeft = 0, dbgRight = 1, dbgCenter = 2, dbgGeneral = 3 };

// How a column presents its value list.
enum ValuePresentation : int {
    dbgNormal = 0,
    dbgRadioButton = 1,
    dbgComboBox = 2,        // drop-down in the order of its items
    dbgSortedComboBox = 3,  // drop-down sorted by text (Spanish order)
    dbgCheckBox = 4,        // check box storing -1 / 0
};
