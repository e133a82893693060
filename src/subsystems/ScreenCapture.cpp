/*
 * Copies the part of the screen under a window, frame included, into an RGB image and writes it as
 * a JPEG file. Whatever covers the window is in the picture too.
 */
#include "subsystems/ScreenCapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "subsystems/JpegFile.h"

namespace tarvix {

QImage GrabScreenUnder(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  QImage picture(frame.size(), QImage::Format_RGB888);
  picture.fill(Qt::black);
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return picture;
  // A plain copy of the screen rectangle; whatever lies outside the screen stays black.
  const QRect onScreen = frame.intersected(screen->geometry());
  if (onScreen.isEmpty()) return picture;
  // grabWindow counts from the screen's own corner: on a screen starting at x = 1920, a window at
  // 2000 gives 80.
  const QPoint origin = onScreen.topLeft() - screen->geometry().topLeft();
  QPixmap grabbed = screen->grabWindow(0, origin.x(), origin.y(), onScreen.width(), onScreen.height());
  // On a scaled display the grab has more pixels than the rectangle; drawing it into the target
  // rectangle fits it to the frame's size.
  grabbed.setDevicePixelRatio(1.0);
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawPixmap(QRect(onScreen.topLeft() - frame.topLeft(), onScreen.size()), grabbed);
  return picture;
}

void CaptureScreenShot(const QWidget& window) {
  const QImage picture = GrabScreenUnder(window).convertToFormat(QImage::Format_RGB888);
  RgbPicture rgb;
  rgb.width = picture.width();
  rgb.height = picture.height();
  // QImage pads rows to four bytes: 101 pixels take 303 bytes, but the stride is 304.
  rgb.stride = static_cast<std::size_t>(picture.bytesPerLine());
  rgb.rows = picture.constBits();
  WriteJpegFile(kScreenShotFileName, rgb, kScreenShotQuality);
}

}  // namespace tarvix
