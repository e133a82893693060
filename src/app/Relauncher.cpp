#include "app/Relauncher.h"

#include <QCoreApplication>
#include <QProcess>

namespace tarvix {

void ProcessRelauncher::StartOwnExecutable() {
  // The result is not examined: the old instance ends either way.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

}  // namespace tarvix
