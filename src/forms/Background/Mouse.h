// Mouse buttons and the shift state of a mouse event, as the overlay's
// handlers take them from the shell.
#pragma once

namespace vorneka {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Flags of keys and buttons held during a mouse event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;

}  // namespace vorneka
