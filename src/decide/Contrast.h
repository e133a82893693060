#pragma once
// Colour contrast as the readability rules measure it: the relative luminance of an sRGB
// colour and the ratio of two (1:1 to 21:1), and the colour choices the panel makes with
// them, so that text reads on a light and on a dark base alike.

#include <vector>

namespace tarvix {

struct Rgb {
  int R = 0;
  int G = 0;
  int B = 0;
  bool operator==(const Rgb&) const = default;
};

// The text contrast every colour of the panel keeps against its background.
inline constexpr double kReadableContrast = 4.5;

double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);
// A dark base: its luminance is below the middle grey's.
bool IsDark(Rgb colour);
// `share` of the way from `from` to `to` (0 gives from, 1 gives to), each channel rounded.
Rgb Mix(Rgb from, Rgb to, double share);

// The first candidate that has `ratio` against every background, or, when none has, the
// one whose weakest contrast is the highest.
Rgb FirstReadable(const std::vector<Rgb>& candidates, const std::vector<Rgb>& backgrounds,
                  double ratio = kReadableContrast);

// The colour nearest to `text`'s way towards `background` (a softened text colour: grey
// on a light base, dim on a dark one) that still has `ratio` against every background,
// going at most `share` of the way; `text` itself when even it has less.
Rgb SoftenedText(Rgb text, Rgb background, const std::vector<Rgb>& backgrounds, double share,
                 double ratio = kReadableContrast);

}  // namespace tarvix
