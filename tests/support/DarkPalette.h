#pragma once
// A dark desktop's palette, as a dark theme gives it: light text on near-black bases.
// The contrast test measures the panel on it, and the pictures show it.

#include <QColor>
#include <QPalette>

namespace tarvix::test {

inline QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
  const QColor button(0x35, 0x35, 0x35), disabledText(0x80, 0x80, 0x80);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Window, window);
    p.setColor(g, QPalette::WindowText, text);
    p.setColor(g, QPalette::Base, base);
    p.setColor(g, QPalette::AlternateBase, window);
    p.setColor(g, QPalette::Text, text);
    p.setColor(g, QPalette::Button, button);
    p.setColor(g, QPalette::ButtonText, text);
    p.setColor(g, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(g, QPalette::HighlightedText, Qt::white);
    p.setColor(g, QPalette::ToolTipBase, QColor(0x40, 0x40, 0x40));
    p.setColor(g, QPalette::ToolTipText, text);
  }
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    p.setColor(QPalette::Disabled, role, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  p.setColor(QPalette::Disabled, QPalette::Button, button);
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  return p;
}

}  // namespace tarvix::test
