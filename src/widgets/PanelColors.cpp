#include "widgets/PanelColors.h"

namespace tarvix {

QColor ActiveFieldColor(const QPalette& palette) {
  const Rgb text = ToRgb(palette.color(QPalette::Text));
  const Rgb base = ToRgb(palette.color(QPalette::Base));
  const Rgb classic = ToRgb(kActiveBorderColor);
  if (ContrastRatio(classic, text) >= kReadableContrast) return kActiveBorderColor;
  // A shade that still stands apart from the base: a quarter of the way to the text, or
  // less where the text would not read on it.
  for (double share = 0.25; share > 0.02; share -= 0.03) {
    const Rgb shade = Mix(base, text, share);
    if (ContrastRatio(shade, text) >= kReadableContrast) return ToQColor(shade);
  }
  return ToQColor(base);
}

QColor ReadableOr(const QColor& designed, const QColor& background, const QColor& fallback) {
  return ToQColor(FirstReadable({ToRgb(designed), ToRgb(fallback)}, {ToRgb(background)}));
}

QColor ReplyGreen(const QColor& base) {
  const std::vector<Rgb> greens = {{0, 128, 0}, {0, 100, 0}, {110, 220, 110}, {150, 240, 150}};
  return ToQColor(FirstReadable(greens, {ToRgb(base)}));
}

QColor StaleHatchColor(const QPalette& palette) {
  // Close to the base: the hatching marks the list without taking the text's contrast.
  return ToQColor(Mix(ToRgb(palette.color(QPalette::Base)), ToRgb(palette.color(QPalette::Text)), 0.18));
}

QColor StaleTextColor(const QPalette& palette) {
  const Rgb text = ToRgb(palette.color(QPalette::Text));
  const Rgb base = ToRgb(palette.color(QPalette::Base));
  const Rgb window = ToRgb(palette.color(QPalette::Window));
  return ToQColor(SoftenedText(text, base, {base, window, ToRgb(StaleHatchColor(palette))}, 0.6));
}

}  // namespace tarvix
