/*
 * Gives each key button's slot in the light grid, indexed by ButtonIndex, and maps a clicked
 * control to the paintable key whose light it drives. The Fn button has no entry in the button
 * table and is routed to its own index.
 */
#include "lighting/colour_slots.h"

namespace tarvik::lighting {

// By ButtonIndex: where each key button's light sits in the grid.
const std::array<uint8_t, keys::kKeyButtonCount> kButtonSlots = {
    64, 90,  88,  66,  45,  67, 68,  69,  50,  70,  71, 72,  92,  91,  51,  52,  43,  46,
    65, 47,  49,  89,  44,  87, 48,  86,  22,  23,  24, 25,  26,  27,  28,  29,  30,  31,
    76, 0,   34,  42,  108, 32, 33,  53,  54,  75,  73, 74,  21,  93,  94,  96,  1,   2,
    3,  4,   5,   6,   7,   8,  9,   10,  11,  12,  14, 16,  35,  56,  36,  57,  37,  58,
    99, 120, 119, 121, 15,  63, 111, 105, 113, 84,  97, 107, 109, 106, 112, 101, 102, 103,
    80, 81,  82,  59,  60,  61, 123, 38,  104, 124, 39, 40,  41,  62,  85,  95};

int PaintableKeyOfControl(int control_id) {
  // Fn is checked first because its control id is not in kKeyButtons. Other ids fall through and
  // give -1 when they are not key buttons.
  if (control_id == kFnControlId) return kFnKey;
  return keys::ButtonIndexOfControl(control_id);
}

}  // namespace tarvik::lighting
