// Options > "Capture Screen Shot" on the panel's window: the file it leaves, read back
// with libjpeg, against what the window shows; and a file that cannot be written.

#include <QAction>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "app/MainFormView.h"
#include "support/Watchdog.h"
#include "app/PanelFixture.h"
#include "subsystems/JpegFile.h"
#include "subsystems/ScreenCapture.h"
#include "support/FileSizeLimit.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

struct Decoded {
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = true;
  bool jfif = false;
  int firstLuminanceStep = 0;  // the quantization table's DC step: 3 at quality 90
  QImage image;
};

// Decodes the file with libjpeg; the standard error handler ends the test program on a
// broken file, which fails the test as surely.
Decoded Decode(const fs::path& path) {
  Decoded d;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return d;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  d.width = static_cast<int>(info.image_width);
  d.height = static_cast<int>(info.image_height);
  d.components = info.num_components;
  d.progressive = info.progressive_mode;
  d.jfif = info.saw_JFIF_marker;
  if (info.quant_tbl_ptrs[0] != nullptr) d.firstLuminanceStep = info.quant_tbl_ptrs[0]->quantval[0];
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  d.image = QImage(d.width, d.height, QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = d.image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return d;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Close enough for a JPEG at quality 90 in a flat area.
bool Near(QRgb a, QRgb b, int tolerance = 16) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class Capture : public PanelFixture {
 protected:
  sim::PtyServer& ShowPanel() {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();
    form->move(0, 0);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    unit.clearTranscript();
    return unit;
  }
  // The client area in one flat colour, so that a few pixels tell the pictures apart.
  void Paint(QColor colour) {
    QWidget* area = form->View().Central;
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, colour);
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    area->update();
    QTest::qWait(50);
  }
  void CaptureNow() { form->View().CaptureScreenShot1->trigger(); }
  std::vector<std::string> FilesHere() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Tarvix", 0) == 0 && name.rfind("TarvixLogFile", 0) != 0) names.push_back(name);
    }
    return names;
  }
  // Where the picture should show `colour`: the middle of a 9 x 9 block of the window that
  // is all that colour and lies on the screen, in the picture's coordinates.
  std::optional<QPoint> FlatSpot(QColor colour) {
    const QImage shown = form->grab().toImage();
    const QPoint windowInPicture = form->geometry().topLeft() - form->frameGeometry().topLeft();
    const QRect onScreen = form->screen()->geometry().translated(-form->frameGeometry().topLeft());
    for (int y = 4; y + 4 < shown.height(); y += 6) {
      for (int x = 4; x + 4 < shown.width(); x += 6) {
        if (!onScreen.contains(QPoint(x, y) + windowInPicture)) continue;
        bool flat = true;
        for (int dy = -4; dy <= 4 && flat; ++dy) {
          for (int dx = -4; dx <= 4 && flat; ++dx) flat = shown.pixel(x + dx, y + dy) == colour.rgb();
        }
        if (flat) return QPoint(x, y) + windowInPicture;
      }
    }
    return std::nullopt;
  }
};

TEST_F(Capture, TwoCapturesLeaveOneBaselineJpegOfTheWindowWithTheSecondPicture) {
  auto& unit = ShowPanel();
  Paint(QColor(200, 30, 30));
  CaptureNow();
  Paint(QColor(30, 60, 210));
  CaptureNow();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(unit.transcript().empty());  // nothing on the wire
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"TarvixScreenShot.jpg"});

  const std::string bytes = Bytes("TarvixScreenShot.jpg");
  ASSERT_GT(bytes.size(), 20u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");                 // start of image
  EXPECT_EQ(bytes.substr(2, 2), "\xFF\xE0");                 // APP0 ...
  EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));   // ... JFIF
  EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);      // baseline frame
  EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos);      // no progressive frame

  const Decoded d = Decode("TarvixScreenShot.jpg");
  const QSize outer = form->frameGeometry().size();
  EXPECT_EQ(QSize(d.width, d.height), outer);
  EXPECT_EQ(d.components, 3);
  EXPECT_FALSE(d.progressive);
  EXPECT_TRUE(d.jfif);
  EXPECT_EQ(d.firstLuminanceStep, 3);

  // The second colour, where the window shows it on the screen.
  const std::optional<QPoint> spot = FlatSpot(QColor(30, 60, 210));
  ASSERT_TRUE(spot.has_value());
  EXPECT_TRUE(Near(d.image.pixel(*spot), qRgb(30, 60, 210))) << std::hex << d.image.pixel(*spot);
  // The main menu's bar is in the picture too: its pixels differ from the client area.
  EXPECT_FALSE(Near(d.image.pixel(QPoint(400, 2)), qRgb(30, 60, 210), 40));
}

TEST_F(Capture, WhatLiesOffTheScreenIsNotTheWindow) {
  ShowPanel();
  Paint(QColor(30, 160, 60));
  QScreen* screen = form->screen();
  ASSERT_NE(screen, nullptr);
  // Half the window past the screen's right edge.
  const QRect s = screen->geometry();
  form->move(s.right() - form->frameGeometry().width() / 2, s.top());
  QTest::qWait(50);
  const std::optional<QPoint> spot = FlatSpot(QColor(30, 160, 60));
  ASSERT_TRUE(spot.has_value());
  CaptureNow();
  const Decoded d = Decode("TarvixScreenShot.jpg");
  ASSERT_EQ(QSize(d.width, d.height), form->frameGeometry().size());
  EXPECT_TRUE(Near(d.image.pixel(*spot), qRgb(30, 160, 60))) << std::hex << d.image.pixel(*spot);
  // Past the screen's edge: black, whatever the window shows there.
  const int beyond = s.right() + 1 - form->frameGeometry().left() + 8;
  ASSERT_LT(beyond, d.width);
  for (int y : {spot->y(), d.height / 2}) {
    EXPECT_TRUE(Near(d.image.pixel(beyond, y), qRgb(0, 0, 0))) << std::hex << d.image.pixel(beyond, y);
  }
}

TEST_F(Capture, AFileThatCannotBeWrittenGoesToTheErrorBoxAndNothingElseHappens) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"a folder in the file's place", [] { fs::create_directory("TarvixScreenShot.jpg"); }},
      {"the working folder removed", [] {
         const fs::path gone = fs::current_path() / "gone";
         fs::create_directory(gone);
         fs::current_path(gone);
         fs::remove(gone);
       }},
  };
  auto& unit = ShowPanel();
  const fs::path home = fs::current_path();
  for (const auto& c : cases) {
    fs::current_path(home);
    c.arrange();
    dialogs.shown.clear();
    unit.clearTranscript();
    CaptureNow();
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error) << c.what;
    EXPECT_NE(dialogs.shown[0].text.find("TarvixScreenShot.jpg"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_TRUE(unit.transcript().empty()) << c.what;
    EXPECT_TRUE(form->StatusTimer.interval() == 1000);
  }
  fs::current_path(home);
  // The folder in the way is as it was, and nothing was left beside it.
  EXPECT_TRUE(fs::is_directory("TarvixScreenShot.jpg"));
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"TarvixScreenShot.jpg"});
}

TEST(JpegFile, AFailedWriteKeepsTheEarlierPicture) {
  const fs::path dir = fs::temp_directory_path() / ("jpeg-file-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "picture.jpg";
  QImage red(8, 8, QImage::Format_RGB888);
  red.fill(Qt::red);
  RgbPicture rgb{8, 8, static_cast<std::size_t>(red.bytesPerLine()), red.constBits()};
  WriteJpegFile(file.string(), rgb, 90);
  const std::string before = Bytes(file);
  ASSERT_FALSE(before.empty());
  // The new picture cannot be written whole: the disk fills after a few bytes.
  {
    FileSizeLimit full(16);
    ASSERT_TRUE(full.Active());
    EXPECT_THROW(WriteJpegFile(file.string(), rgb, 90), std::runtime_error);
  }
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
  fs::remove_all(dir);
}

TEST_F(Capture, PlantedFilesAreNeverWrittenThroughAndTheRefusalIsSaid) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (PlantedFilesAreNeverWrittenThroughAndTheRefusalIsSaid)", std::chrono::seconds(20));
  auto& unit = ShowPanel();
  { std::ofstream("victim.txt", std::ios::binary) << "keep me"; }
  // A link under the temporary's old fixed name: the picture goes in its own place.
  fs::create_symlink("victim.txt", "TarvixScreenShot.jpg.part");
  dialogs.shown.clear();
  CaptureNow();
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
  EXPECT_EQ(Bytes("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink("TarvixScreenShot.jpg.part"));
  EXPECT_EQ(fs::symlink_status("TarvixScreenShot.jpg").type(), fs::file_type::regular);
  EXPECT_EQ(Bytes("TarvixScreenShot.jpg").substr(0, 2), "\xFF\xD8");  // a JPEG
  fs::remove("TarvixScreenShot.jpg.part");

  struct Case {
    const char* what;
    std::function<void()> plant;
    fs::file_type left;
  };
  const std::vector<Case> cases = {
      {"a link under the picture's name",
       [] { fs::create_symlink("victim.txt", "TarvixScreenShot.jpg"); }, fs::file_type::symlink},
      {"a FIFO under the picture's name",
       [] { ASSERT_EQ(::mkfifo("TarvixScreenShot.jpg", 0644), 0); }, fs::file_type::fifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("TarvixScreenShot.jpg");
    c.plant();
    dialogs.shown.clear();
    CaptureNow();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_NE(dialogs.shown[0].text.find("TarvixScreenShot.jpg"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(fs::symlink_status("TarvixScreenShot.jpg").type(), c.left);
    EXPECT_EQ(Bytes("victim.txt"), "keep me");
  }
  // The panel goes on polling.
  form->StatusTimer.start();
  EXPECT_TRUE(RunUntil([&] {
    const auto lines = unit.transcript();
    return std::find(lines.begin(), lines.end(), ";LC:SS?") != lines.end();
  }));
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"TarvixScreenShot.jpg"});
}

}  // namespace
}  // namespace tarvix::test
