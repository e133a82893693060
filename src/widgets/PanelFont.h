#pragma once
// The panel's typeface. The controls were designed for Tahoma, which Linux lacks;
// DejaVu Sans (Debian's fonts-dejavu-core) is wider, so its pixel sizes are about
// 11/13 of the designed ones: 11 px for the designed 13 px, 13 px for 15 px and
// 18 px for 21 px. Each size is multiplied by the layout scale (LayoutScale.h), so the
// panel's text grows with the desktop's font.

#include <QFont>
#include <QFontDatabase>

#include "widgets/LayoutScale.h"

namespace tarvix {

inline constexpr const char* kPanelFontFamily = "DejaVu Sans";
inline constexpr int kPanelFontPixels = 11;       // labels, edits, groups (designed 13 px)
inline constexpr int kFireButtonFontPixels = 18;  // the Fire/Stop button (designed 21 px)

inline QFont PanelFont(int pixelSize = kPanelFontPixels, bool bold = false) {
  QFont font(QString::fromLatin1(kPanelFontFamily));
  font.setPixelSize(Px(pixelSize));
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The digits of the Laser group's two spin edits: Tahoma 15 px where installed,
// otherwise DejaVu Sans Condensed, the closest match in width: BurstCountAdj must show
// 1000000 in its 94 pixels, which plain DejaVu Sans (one pixel wider per digit) does
// not leave room for.
inline QFont MainFormSpinFont() {
  static const char* const families[] = {"Tahoma", "DejaVu Sans Condensed", "Nimbus Sans",
                                         "DejaVu Sans"};
  QString family = QStringLiteral("DejaVu Sans");
  for (const char* f : families) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(f))) {
      family = QString::fromLatin1(f);
      break;
    }
  }
  QFont font(family);
  font.setPixelSize(Px(15));
  return font;
}

}  // namespace tarvix
