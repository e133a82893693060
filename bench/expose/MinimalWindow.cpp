// tarvix-bench-window: the least a Qt Widgets program does to show a window (one empty
// widget), for the bench to set the panel's window beside. Runs until it is ended.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setObjectName("MinimalWindow");
  window.resize(640, 480);
  window.show();
  return app.exec();
}
