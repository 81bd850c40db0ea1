#include "core/BoxQuantity.h"

#include <algorithm>
#include <cmath>

int BoxQuantity::roundUp(double quantity, int box) {
    box = std::max(1, box);
    // A fraction is a piece more; a quantity beyond the editor's range stays beyond it, so
    // the caller can refuse it rather than order less.
    const double pieces = std::ceil(std::min(quantity, double(kMaxQuantity) * 10) - 1e-9);
    const int q = std::max(box, int(pieces));
    return q % box > 0 ? q - q % box + box : q;
}
