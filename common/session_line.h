// The longest line a session file may hold, for its writers (the console, the
// emulated printer's recording) and its reader alike. No real record comes
// near it: an entry's record takes a few kilobytes, and the longest a real
// day makes, a serial reading of ten years of fiscal memory with its return
// file, a few megabytes (measured in docs/sesiones.md). A bound lets the
// reader refuse a file of one endless line at once, without holding it in
// memory, and lets the printer leave out of its recording a call that no
// reader would take.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLineaSesionMaxima = std::size_t{64} << 20;  // bytes, without the line feed
