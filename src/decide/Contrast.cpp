#include "decide/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tarvix {
namespace {

double Linear(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double WeakestContrast(Rgb colour, const std::vector<Rgb>& backgrounds) {
  double weakest = 21;
  for (const Rgb& b : backgrounds) weakest = std::min(weakest, ContrastRatio(colour, b));
  return weakest;
}

}  // namespace

double RelativeLuminance(Rgb c) {
  return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(Rgb colour) { return RelativeLuminance(colour) < RelativeLuminance({128, 128, 128}); }

Rgb Mix(Rgb from, Rgb to, double share) {
  const auto channel = [share](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * std::clamp(share, 0.0, 1.0)));
  };
  return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

Rgb FirstReadable(const std::vector<Rgb>& candidates, const std::vector<Rgb>& backgrounds, double ratio) {
  Rgb best{};
  double bestContrast = -1;
  for (const Rgb& c : candidates) {
    const double weakest = WeakestContrast(c, backgrounds);
    if (weakest >= ratio) return c;
    if (weakest > bestContrast) {
      best = c;
      bestContrast = weakest;
    }
  }
  return best;
}

Rgb SoftenedText(Rgb text, Rgb background, const std::vector<Rgb>& backgrounds, double share,
                 double ratio) {
  // Twenty steps from the softest allowed colour back to the text colour itself.
  constexpr int kSteps = 20;
  for (int i = kSteps; i > 0; --i) {
    const Rgb c = Mix(text, background, share * i / kSteps);
    if (WeakestContrast(c, backgrounds) >= ratio) return c;
  }
  return text;
}

}  // namespace tarvix
