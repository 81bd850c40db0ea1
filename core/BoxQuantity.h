#pragma once

// Quantities in whole boxes, as the line editor takes them: at least one box, a quantity
// between boxes up to the next whole box, and no more than the editor's largest quantity.
class BoxQuantity {
public:
    static constexpr int kMaxQuantity = 10000;

    // Whole pieces (a fraction counts as a piece) rounded up to whole boxes of box pieces
    // (a box below 1 counts as 1).
    static int roundUp(double quantity, int box);
};
