#pragma once

#include <QImage>

namespace chua {

// The schematic's size in pixels: drawn unscaled at the top-left corner of the picture control.
inline constexpr int kSchematicWidth = 94;
inline constexpr int kSchematicHeight = 46;

// The circuit as one closed loop, black on white in a two-colour image: the source Vin at the
// left, the resistor R and the coil L along the top wire, the capacitor C and the diode G (a
// box with a zigzag and a thick bar along its lower edge) between the top and bottom wires.
QImage CircuitSchematic();

}  // namespace chua
