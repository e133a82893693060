#pragma once
// The panel's typeface. The controls were designed for Tahoma, which Linux lacks;
// DejaVu Sans (Debian's fonts-dejavu-core) is wider, so its pixel sizes are about
// 11/13 of the designed ones: 11 px for the designed 13 px, 13 px for 15 px and
// 18 px for 21 px.

#include <QFont>

namespace tarvix {

inline constexpr const char* kPanelFontFamily = "DejaVu Sans";
inline constexpr int kPanelFontPixels = 11;       // labels, edits, groups (designed 13 px)
inline constexpr int kFireButtonFontPixels = 18;  // the Fire/Stop button (designed 21 px)

inline QFont PanelFont(int pixelSize = kPanelFontPixels, bool bold = false) {
  QFont font(QString::fromLatin1(kPanelFontFamily));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace tarvix
