#pragma once
// The numeric entry fields at work: a field takes the active colour while it is edited,
// commits on Return against its range, brings back its last accepted value when refused,
// and hands an accepted value to the queue or to the energy controller.

#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvix {

class LabeledEdit;
struct EntryField;
struct PanelContext;

class EntryFieldController : public QObject {
  Q_OBJECT
 public:
  // Sends an energy change: the wavelength argument of the energy routine.
  using EnergySink = std::function<void(int wavelength)>;

  EntryFieldController(PanelContext& context, const std::vector<LabeledEdit*>& fields,
                       EnergySink energy);

  // Return in the named field.
  void FieldReturn(LabeledEdit* edit);
  // The field lost the focus.
  void FieldExit(LabeledEdit* edit);

  // The last accepted value of a field (the energy fields keep theirs in the energy
  // settings); the configuration pass sets it beside the field's text.
  double LastAccepted(const std::string& name) const;
  void SetLastAccepted(const std::string& name, double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Accept(const EntryField& field, LabeledEdit* edit, double value,
              const std::string& command);

  PanelContext& context_;
  EnergySink energy_;
  std::map<QObject*, const EntryField*> fields_;
  std::map<std::string, double> lastAccepted_;
};

}  // namespace tarvix
