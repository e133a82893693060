/*
 * Finds the configuration file and turns it into a PanelConfig whose defaults stand wherever the
 * file gives nothing usable. LoadPanelConfig checks the kind of file first, then reads two
 * top-level keys and the [Ports] group through TextOf, which adds to the same list of problems
 * that the returned record carries. A value that reads as a list costs only its own key; the rest
 * is still read.
 */
#include "app/PanelConfig.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>

namespace tarvix {
namespace {

bool HoldsControlCharacter(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  }
  return false;
}

// The key's text, or nothing when the file does not set it or it reads as a list.
std::optional<QString> TextOf(const QSettings& settings, const QString& key, const std::string& shownKey,
                              const std::string& path, std::vector<std::string>& problems) {
  const QVariant value = settings.value(key);
  if (!value.isValid()) return std::nullopt;
  // QSettings splits an unquoted value at its commas: 12,34 arrives as a list of 12 and 34, not as
  // one text.
  if (value.metaType().id() == QMetaType::QStringList) {
    problems.push_back("The configuration file \"" + path + "\" gives " + shownKey +
                       " a list of values (a comma outside double quotes). It is not used; "
                       "write the value in double quotes.");
    return std::nullopt;
  }
  return value.toString();
}

}  // namespace

std::string DefaultConfigPath() {
  // A variable set to an empty text counts as not set.
  const QByteArray fromEnvironment = qgetenv("TARVIX_CONFIG");
  if (!fromEnvironment.isEmpty()) return QString::fromLocal8Bit(fromEnvironment).toStdString();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return QDir(folder).filePath("tarvix-panel.ini").toStdString();
}

PanelConfig LoadPanelConfig(const std::string& path) {
  PanelConfig config;
  config.Path = path;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A missing file is no problem to report: the defaults go back without a message, as they do
  // when the status cannot be read.
  if (error || status.type() == std::filesystem::file_type::not_found) return config;
  if (status.type() != std::filesystem::file_type::regular) {
    config.Problems.push_back("The configuration file \"" + path +
                              "\" is not a regular file. It is not read; the defaults are used.");
    return config;
  }
  QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
  config.FileRead = settings.status() == QSettings::NoError;
  auto& problems = config.Problems;
  if (const auto pattern = TextOf(settings, "SerialPortPattern", "SerialPortPattern", path, problems);
      pattern && !pattern->isEmpty()) {
    config.Ports.Pattern = pattern->toStdString();
  }
  if (const auto code = TextOf(settings, "ServiceAccessCode", "ServiceAccessCode", path, problems);
      code && !code->isEmpty()) {
    config.ServiceAccessCode = code->toStdString();
    if (HoldsControlCharacter(*code)) {
      problems.push_back("The configuration file \"" + path +
                         "\" gives ServiceAccessCode a control character (a line break, a tab). "
                         "No code typed at Tools > Service can match it.");
    }
  }
  settings.beginGroup("Ports");
  for (const QString& key : settings.childKeys()) {
    if (!key.startsWith("COM", Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int n = key.mid(3).toInt(&ok);
    // The key com7 gives 7, while COMx, COM0 and COM101 are passed over without a message. COM7
    // and COM07 give the same number, and the one read later stands.
    if (!ok || n < 1 || n > 100) continue;
    const std::string shown = "[Ports] " + key.toStdString();
    if (const auto device = TextOf(settings, key, shown, path, problems)) {
      // An empty device text is stored too, unlike the two keys above, where an empty text leaves
      // the default.
      config.Ports.Explicit[n] = device->toStdString();
    }
  }
  settings.endGroup();
  return config;
}

}  // namespace tarvix
