#pragma once

#include <QColor>

// The colours the panel's screens draw their words in.
namespace Palette {
inline const QColor kText(0xEE, 0xF3, 0xF7);      // off-white on slate
inline const QColor kMuted(0x9F, 0xB3, 0xC4);     // captions and hints
inline const QColor kTeal(0x2E, 0xC4, 0xB6);      // the accent
inline const QColor kAmber(0xFF, 0xB5, 0x47);     // highlights
inline const QColor kInk(0x1C, 0x27, 0x33);       // dark text on light chips
inline const QColor kPaperGrey(0x66, 0x66, 0x66); // the report's plain text
} // namespace Palette
