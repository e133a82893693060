/*
 * Sets two process-wide values; on Unix the QCoreApplication constructor sets the C locale itself,
 * so this has to run after it.
 */
#include "app/ApplicationSetup.h"

#include <QCoreApplication>
#include <clocale>

namespace tarvix {

void SetUpApplication() {
  std::setlocale(LC_NUMERIC, "C");
  QCoreApplication::setApplicationName(QStringLiteral("tarvix-panel"));
}

}  // namespace tarvix
