/*
 * Gives assistive tools a combo box whose value is the chosen text, or the edited text if it is
 * editable. The first box built installs a factory, through which Qt then makes this interface for
 * objects of the class.
 */
#include "widgets/NamedComboBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace tarvix {
namespace {

class NamedComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("activated(int)"));
  }

  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      // Both actions open the list; on a disabled box they do nothing.
      if (Box()->isEnabled()) Box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* NamedComboBoxFactory(const QString& className, QObject* object) {
  // The name must match with its namespace. Null tells Qt to go on looking elsewhere.
  if (className == QLatin1String("tarvix::NamedComboBox") && object != nullptr && object->isWidgetType())
    return new NamedComboBoxAccessible(static_cast<QComboBox*>(object));
  return nullptr;
}

}  // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
  // The static runs its initialiser once, so further boxes do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(NamedComboBoxFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tarvix
