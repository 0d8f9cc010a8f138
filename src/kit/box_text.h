// The text of a message box, laid out so that the box fits whole on the
// smallest screen the game is played on, 1024 × 768. The play back end's box
// (SDL's on X11) never breaks a line itself: it grows as wide as the longest
// line, and as high as all of them, past the screen's edges.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// A line's width in columns of the box's font, 7 pixels each: a character
// (one UTF-8 sequence) of one or two bytes takes one, of three or four bytes
// three, as the wide characters of Chinese and Japanese script (17 pixels)
// do. Lines are 15 pixels high, and margins and buttons take 30 pixels of
// the width and 82 of the height: 80 columns and 24 lines make a box of at
// most 590 × 442. SDL places a box over the game's window, but counts a
// window's place on the screen twice where no window manager frames it: a
// box over a window centred on 1024 × 768 spans 704 − w/2 to 704 + w/2
// across and 448 − h/3 to 448 + 2h/3 down, so a box must stay within
// 640 × 480 to be seen whole there.
inline constexpr size_t kBoxColumns = 80;
inline constexpr size_t kBoxLines = 24;

// The text with each line longer than kBoxColumns broken at its last space
// that fits (the space dropped), or, where a word alone is longer, cut
// between two characters; the text's own line breaks are kept. Past kBoxLines
// lines, the last line shown says how many more there are and where the
// whole text is.
std::string FitBoxText(std::string_view text);

}  // namespace kit
