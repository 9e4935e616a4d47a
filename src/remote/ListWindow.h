#pragma once

// The rows of a list page the phone asked for: at most `rowsPerPage` entries from
// `start`, which is the asked offset or, past the end, the last page's first entry.
struct ListWindow {
    static constexpr int rowsPerPage = 30;
    int start = 0;
    int end = 0;  // one past the last row

    static ListWindow of(int total, int offset);
    bool operator==(const ListWindow&) const = default;
};
