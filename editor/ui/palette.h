// The colour scheme: a blue desktop, grey menu bar, status line and dialogs,
// green buttons, cyan check boxes and blue input lines. Attributes are PC
// colours: background in the high four bits, foreground in the low four.
#pragma once

#include <cstdint>

namespace vornix::ui::color {

inline constexpr uint8_t kDesktop = 0x17;
inline constexpr uint8_t kDesktopChar = 0xB0;  // light shade

inline constexpr uint8_t kMenuNormal = 0x70;
inline constexpr uint8_t kMenuHot = 0x74;
inline constexpr uint8_t kMenuSelected = 0x20;
inline constexpr uint8_t kMenuSelectedHot = 0x24;

inline constexpr uint8_t kShadow = 0x08;

inline constexpr uint8_t kFrameActive = 0x7F;
inline constexpr uint8_t kFramePassive = 0x78;
inline constexpr uint8_t kCloseIcon = 0x7A;
inline constexpr uint8_t kDialog = 0x70;

inline constexpr uint8_t kStaticText = 0x70;
inline constexpr uint8_t kLabel = 0x70;
inline constexpr uint8_t kLabelHot = 0x7E;
inline constexpr uint8_t kLabelLit = 0x7F;  // the label of the focused control

inline constexpr uint8_t kButton = 0x20;
inline constexpr uint8_t kButtonDefault = 0x2B;
inline constexpr uint8_t kButtonFocused = 0x2F;
inline constexpr uint8_t kButtonHot = 0x2E;
inline constexpr uint8_t kButtonShadow = 0x70;

inline constexpr uint8_t kCluster = 0x30;
inline constexpr uint8_t kClusterFocused = 0x3F;

inline constexpr uint8_t kInput = 0x1F;
inline constexpr uint8_t kInputSelection = 0x2F;
inline constexpr uint8_t kInputArrow = 0x1A;

}  // namespace vornix::ui::color
