// A Qt plugin the bench loads into a program it starts (QT_QPA_GENERIC_PLUGINS, with
// QT_PLUGIN_PATH at its folder): the first time one of the program's windows is exposed,
// it writes the steady clock's reading (nanoseconds, the clock the bench reads too) and
// the window's name to the file named by TARVIX_BENCH_EXPOSED. The program itself is not
// changed; without the variable the plugin does nothing.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class ExposeFilter : public QObject {
 public:
  explicit ExposeFilter(const char* path) : path_(path) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (done_ || event->type() != QEvent::Expose) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !window->isExposed()) return false;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    done_ = true;
    if (std::FILE* out = std::fopen(path_, "w")) {
      std::fprintf(out, "%lld %s\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                   qPrintable(window->objectName()));
      std::fclose(out);
    }
    return false;
  }

 private:
  const char* path_;
  bool done_ = false;
};

}  // namespace

class ExposeProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ExposeProbe.json")

 public:
  QObject* create(const QString&, const QString&) override {
    const char* path = std::getenv("TARVIX_BENCH_EXPOSED");
    auto* filter = new ExposeFilter(path ? path : "");
    if (path && *path && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter);
    return filter;
  }
};

#include "ExposeProbe.moc"
