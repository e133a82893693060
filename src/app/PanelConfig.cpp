#include "app/PanelConfig.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tarvix {

std::string DefaultConfigPath() {
  const QByteArray fromEnvironment = qgetenv("TARVIX_CONFIG");
  if (!fromEnvironment.isEmpty()) return QString::fromLocal8Bit(fromEnvironment).toStdString();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return QDir(folder).filePath("tarvix-panel.ini").toStdString();
}

PanelConfig LoadPanelConfig(const std::string& path) {
  PanelConfig config;
  QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
  const QString pattern = settings.value("SerialPortPattern").toString();
  if (!pattern.isEmpty()) config.Ports.Pattern = pattern.toStdString();
  const QString code = settings.value("ServiceAccessCode").toString();
  if (!code.isEmpty()) config.ServiceAccessCode = code.toStdString();
  settings.beginGroup("Ports");
  for (const QString& key : settings.childKeys()) {
    if (!key.startsWith("COM", Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int n = key.mid(3).toInt(&ok);
    if (ok && n >= 1 && n <= 100) config.Ports.Explicit[n] = settings.value(key).toString().toStdString();
  }
  settings.endGroup();
  return config;
}

}  // namespace tarvix
