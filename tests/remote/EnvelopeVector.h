#pragma once

// One sealed envelope made outside this code base, opened by the C++ and by the phone page alike.
namespace EnvelopeVector {
inline constexpr char keyHex[] = "8f1e2d3c4b5a69788796a5b4c3d2e1f0";
inline constexpr char tag[] = "6B1C9F0E-2D4A-4E3B-9C8D-7A6F5E4D3C2B";
inline constexpr char plain[] = R"({"type":"hello","stamp":"00112233445566778899aabbccddeeff"})";
inline constexpr char frame[] =
    "!ChssPU5fYGFyg5SVjDP9UiIOTQSSmW2f+dUL7EJKud1t68zURUHEsBgtzjvgaBkF+3yUVSci30y1ZYYPE3GWi1HqEGwe8hfV+9X+/"
    "oVuuatqKpC1s1uT";
}  // namespace EnvelopeVector
