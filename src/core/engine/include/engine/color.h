#pragma once
#include <cstdint>

namespace velbrano {

// A 24-bit colour written 0x00BBGGRR: red in the low byte, as the design notes them.
using Color = std::uint32_t;

namespace colors {
constexpr Color Black = 0x000000;
constexpr Color White = 0xFFFFFF;
constexpr Color LightGreen = 0xC0FFC0;  // the human's side
constexpr Color LightRed = 0xC0C0FF;    // the computer's side
constexpr Color LightYellow = 0xC0FFFF; // neutral
constexpr Color MarkerGreen = 0x00C000; // history marker of a human win
constexpr Color MarkerRed = 0x0000FF;   // history marker of a computer win
constexpr Color Cream = 0xE4F3FE;
constexpr Color DarkRed = 0x0000C0;
constexpr Color Salmon = 0x8080FF;
constexpr Color WindowGreen = 0x8CB799;
constexpr Color PlayBoxBrown = 0x7292C2;
} // namespace colors

constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

} // namespace velbrano
