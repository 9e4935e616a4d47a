#include "remote/ListWindow.h"

#include <algorithm>

ListWindow ListWindow::of(int total, int offset) {
    // C++ division rounds toward zero, so an empty list starts at 0, not at -30.
    const int lastPage = (total - 1) / rowsPerPage * rowsPerPage;
    const int start = std::min(offset, lastPage);
    return {start, std::min(total, start + rowsPerPage)};
}
