#pragma once

#include <QColor>

// The colours the team and player projects draw their marks, dots and avatars in.
namespace WorkspaceProjectPalette {

inline const QColor accentGreen{0x16, 0xA3, 0x4A};
inline const QColor paleGreen{0xDC, 0xF5, 0xE3};
inline const QColor hoverGreen{0xF1, 0xF6, 0xF2}; // the pale grey-green under the pointer
inline const QColor rule{0xE5, 0xE7, 0xEB};
inline const QColor ink{0x0B, 0x0F, 0x14};
inline const QColor muted{0x6B, 0x72, 0x80};

} // namespace WorkspaceProjectPalette
