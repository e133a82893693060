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
  // Level is int* for a mutable Settings and const int* for a const one, so the same switch serves
  // both reading and writing. The null of the default case sends the callers to lastAccepted_.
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
    edits_[field->Name] = edit;
    edit->SetTracksPending(true);
    edit->installEventFilter(this);
    // A field that starts with a number ("1": the Z step amount, the post-home position,
    // the magnification) starts with it as its last accepted value.
    if (const auto start = DecideLeave(*field, edit->text().toLatin1().toStdString()).Value)
      SetLastAccepted(field->Name, *start);
  }
  RefreshHints();
}

void EntryFieldController::RefreshHints() {
  const double slit = context_.State.Identity.SlitSize;
  for (const auto& [object, field] : fields_) {
    static_cast<LabeledEdit*>(object)->SetHint(QString::fromStdString(FieldHint(*field, slit)));
  }
}

// Gives 0 for a name that is unknown or has no value stored yet.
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
  StoreAccepted(name, value);
  const auto it = edits_.find(name);
  if (it != edits_.end()) {
    it->second->Commit();
    SetFieldActive(it->second, false);
  }
}

void EntryFieldController::StoreAccepted(const std::string& name, double value) {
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
    case ReturnDecision::Kind::Refused: {
      const std::string restored = RestoredText(field, LastAccepted(field.Name));
      edit->setText(QString::fromStdString(restored));
      edit->Commit();
      edit->ShowNote(QString::fromStdString(
          RefusalNote(field, text, context_.State.Identity.SlitSize, restored)));
      break;
    }
    case ReturnDecision::Kind::Accepted:
      Accept(field, edit, d.Value, d.Command.value_or(std::string()));
      break;
  }
  // Refused or sent: nothing is pending; a text that did not convert still is.
  SetFieldActive(edit, edit->Pending());
}

void EntryFieldController::Accept(const EntryField& field, LabeledEdit* edit, double value,
                                  const std::string& command) {
  StoreAccepted(field.Name, value);
  Committed(edit);
  const std::string& wavelengths = context_.State.Identity.Wavelengths;
  switch (field.Action) {
    case FieldAction::EnergyIr: energy_(kIr); break;
    case FieldAction::EnergyGreen: energy_(kGreen); break;
    case FieldAction::EnergyUv: energy_(UvFieldEditsUv(wavelengths) ? kUv : kDeepUv); break;
    case FieldAction::EnergyGeneral: energy_(context_.State.Energy.WavelengthCode); break;
    case FieldAction::EnergyBlend: energy_(0); break;
    case FieldAction::QueueCutSize:
      // Built after the new value is stored, so it carries all three current values;
      // a size left with Tab goes out with it, and is no longer pending.
      context_.Commands.QueuedCommandToPort(CutSizeCommand(
          LastAccepted("MagnificationEdit"), LastAccepted("XSizeEdit"), LastAccepted("YSizeEdit")));
      for (const char* name : {"MagnificationEdit", "XSizeEdit", "YSizeEdit"}) {
        const auto it = edits_.find(name);
        if (it != edits_.end() && it->second != edit && it->second->Pending()) {
          // Only a text that was stored travels: one that did not convert stays pending.
          const LeaveDecision d = DecideLeave(*fields_.at(it->second), it->second->text().toLatin1().toStdString());
          if (d.Value && *d.Value == LastAccepted(name)) Committed(it->second);
        }
      }
      break;
    case FieldAction::StoreOnly: break;
    default: context_.Commands.QueuedCommandToPort(command); break;
  }
}

void EntryFieldController::Committed(LabeledEdit* edit) {
  edit->Commit();
  SetFieldActive(edit, false);
}

void EntryFieldController::FieldEscape(LabeledEdit* edit) {
  if (!edit->Pending()) return;
  // A size left with Tab, kept for the next cut-size command, is kept again as shown when
  // the field is left.
  edit->setText(edit->CommittedText());
  edit->Commit();
  SetFieldActive(edit, false);
}

void EntryFieldController::FieldExit(LabeledEdit* edit) {
  // A field left with an edit not sent keeps the active colour and its marker.
  SetFieldActive(edit, edit->Pending());
  const EntryField& field = *fields_.at(edit);
  // A field greyed while the unit's settings load loses the focus without the operator
  // leaving it: nothing was entered.
  if (!field.LeaveStores || !edit->isEnabled()) return;
  // A size left with Tab is not sent now; it travels with the next cut-size command.
  const LeaveDecision d = DecideLeave(field, edit->text().toLatin1().toStdString());
  if (!d.Value) throw std::invalid_argument(d.Error);
  StoreAccepted(field.Name, *d.Value);
}

bool EntryFieldController::eventFilter(QObject* watched, QEvent* event) {
  const auto it = fields_.find(watched);
  if (it == fields_.end()) return QObject::eventFilter(watched, event);
  auto* edit = static_cast<LabeledEdit*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn:
      SetFieldActive(edit, true);
      // The bound of the cut sizes follows the unit's slit size.
      edit->SetHint(QString::fromStdString(FieldHint(*it->second, context_.State.Identity.SlitSize)));
      break;
    // Escape is also the window's shortcut that stops a firing laser: the field puts its
    // text back and lets the shortcut have the key as well.
    case QEvent::ShortcutOverride:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        context_.Guard.Run([this, edit] { FieldEscape(edit); });
      break;
    case QEvent::FocusOut:
      context_.Guard.Run([this, edit] { FieldExit(edit); });
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        context_.Guard.Run([this, edit] { FieldReturn(edit); });
      } else if (key == Qt::Key_Escape) {
        context_.Guard.Run([this, edit] { FieldEscape(edit); });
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
