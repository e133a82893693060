#pragma once
// Qt's offscreen platform on a screen of a given size, with or without the frames a
// window manager gives windows: set before the application object is made.

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tarvix::test {

// `dir` holds the platform's screen description and must outlive the application.
inline void UseOffscreenScreen(const QTemporaryDir& dir, int width, int height, bool framed) {
  const std::string config = dir.filePath("screen.json").toStdString();
  std::ofstream(config) << "{ \"windowFrameMargins\": " << (framed ? "true" : "false")
                        << ", \"screens\": [ { \"name\": \"Screen\", \"x\": 0, \"y\": 0,"
                        << " \"width\": " << width << ", \"height\": " << height
                        << ", \"logicalDpi\": 96, \"logicalBpi\": 96, \"dpr\": 1 } ] }\n";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

}  // namespace tarvix::test
