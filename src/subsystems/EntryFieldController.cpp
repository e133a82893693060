#include "subsystems/EntryFieldController.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <stdexcept>

#include "decide/EnergyRules.h"
#include "subsystems/PanelContext.h"
#include "decide/EntryFields.h"
#include "widgets/FieldColors.h"
#include "widgets/LabeledEdit.h"
#include "link/ErrorGuard.h"

namespace tarvix {
namespace {

// The energy level that an energy field edits, or nothing for the other fields.
template <typename Settings>
auto* EnergyLevelOf(Settings& e, const EntryField& f, const std::string& wavelengths) {
  using Level = decltype(&e.IrLevel);
  switch (f.Action) {
    case FieldAction::EnergyIr: return Level{&e.IrLevel};
    case FieldAction::EnergyGreen: return Level{&e.GreenLevel};
    case FieldAction::EnergyUv: return UvFieldEditsUv(wavelengths) ? &e.UvLevel : &e.DuvLevel;
    case FieldAction::EnergyGeneral: return Level{&e.GeneralLevel};
    case FieldAction::EnergyBlend: return Level{&e.BlendPercent};
    default: return Level{nullptr};
  }
}

}  // namespace

EntryFieldController::EntryFieldController(PanelContext& context,
                                           const std::vector<LabeledEdit*>& fields,
                                           EnergySink energy)
    : context_(context), energy_(std::move(energy)) {
  for (LabeledEdit* edit : fields) {
    const EntryField* field = FindEntryField(edit->objectName().toStdString());
    if (!field) throw std::logic_error("no entry field " + edit->objectName().toStdString());
    fields_[edit] = field;
    edit->installEventFilter(this);
    // A field that starts with a number ("1": the Z step amount, the post-home position,
    // the magnification) starts with it as its last accepted value.
    if (const auto start = DecideLeave(*field, edit->text().toLatin1().toStdString()).Value)
      SetLastAccepted(field->Name, *start);
  }
}

double EntryFieldController::LastAccepted(const std::string& name) const {
  const EntryField* f = FindEntryField(name);
  const PanelState& s = context_.State;
  if (f) {
    if (const int* level = EnergyLevelOf(s.Energy, *f, s.Identity.Wavelengths)) return *level;
  }
  const auto it = lastAccepted_.find(name);
  return it == lastAccepted_.end() ? 0 : it->second;
}

void EntryFieldController::SetLastAccepted(const std::string& name, double value) {
  const EntryField* f = FindEntryField(name);
  PanelState& s = context_.State;
  if (f) {
    if (int* level = EnergyLevelOf(s.Energy, *f, s.Identity.Wavelengths)) {
      *level = static_cast<int>(value);
      return;
    }
  }
  lastAccepted_[name] = value;
}

void EntryFieldController::FieldReturn(LabeledEdit* edit) {
  const EntryField& field = *fields_.at(edit);
  const std::string text = edit->text().toLatin1().toStdString();
  const ReturnDecision d = DecideReturn(field, text, context_.State.Identity.SlitSize);
  switch (d.Outcome) {
    case ReturnDecision::Kind::ConversionError:
      // Nothing stored or sent; the field keeps its text and its active colour.
      throw std::invalid_argument(d.Error);
    case ReturnDecision::Kind::Refused:
      edit->setText(QString::fromStdString(RestoredText(field, LastAccepted(field.Name))));
      break;
    case ReturnDecision::Kind::Accepted:
      Accept(field, edit, d.Value, d.Command.value_or(std::string()));
      break;
  }
  SetFieldActive(edit, false);
}

void EntryFieldController::Accept(const EntryField& field, LabeledEdit*, double value,
                                  const std::string& command) {
  SetLastAccepted(field.Name, value);
  const std::string& wavelengths = context_.State.Identity.Wavelengths;
  switch (field.Action) {
    case FieldAction::EnergyIr: energy_(kIr); break;
    case FieldAction::EnergyGreen: energy_(kGreen); break;
    case FieldAction::EnergyUv: energy_(UvFieldEditsUv(wavelengths) ? kUv : kDeepUv); break;
    case FieldAction::EnergyGeneral: energy_(context_.State.Energy.WavelengthCode); break;
    case FieldAction::EnergyBlend: energy_(0); break;
    case FieldAction::QueueCutSize:
      // Built after the new value is stored, so it carries all three current values.
      context_.Commands.QueuedCommandToPort(CutSizeCommand(
          LastAccepted("MagnificationEdit"), LastAccepted("XSizeEdit"), LastAccepted("YSizeEdit")));
      break;
    case FieldAction::StoreOnly: break;
    default: context_.Commands.QueuedCommandToPort(command); break;
  }
}

void EntryFieldController::FieldExit(LabeledEdit* edit) {
  SetFieldActive(edit, false);
  const EntryField& field = *fields_.at(edit);
  // A field greyed while the unit's settings load loses the focus without the operator
  // leaving it: nothing was entered.
  if (!field.LeaveStores || !edit->isEnabled()) return;
  // A size left with Tab is not sent now; it travels with the next cut-size command.
  const LeaveDecision d = DecideLeave(field, edit->text().toLatin1().toStdString());
  if (!d.Value) throw std::invalid_argument(d.Error);
  SetLastAccepted(field.Name, *d.Value);
}

bool EntryFieldController::eventFilter(QObject* watched, QEvent* event) {
  const auto it = fields_.find(watched);
  if (it == fields_.end()) return QObject::eventFilter(watched, event);
  auto* edit = static_cast<LabeledEdit*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn:
      SetFieldActive(edit, true);
      break;
    case QEvent::FocusOut:
      context_.Guard.Run([this, edit] { FieldExit(edit); });
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        context_.Guard.Run([this, edit] { FieldReturn(edit); });
      } else {
        SetFieldActive(edit, true);
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvix
