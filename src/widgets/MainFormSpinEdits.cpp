#include "widgets/MainFormSpinEdits.h"

#include "widgets/PanelColors.h"
#include "widgets/LayoutScale.h"
#include "widgets/PanelFont.h"
#include "widgets/TPlusSpinEdit.h"

using tarvix::MainFormSpinFont;

void ApplySpinEditSettings(TPlusSpinEdit& edit, const SpinEditSettings& s) {
    edit.setObjectName(QString::fromLatin1(s.name));
    edit.SetAutoSize(false);  // first, so that nothing below resizes the control
    edit.SetBorderStyle(TBorderStyle::bsNone);
    edit.setFont(MainFormSpinFont());
    // Black as designed, where it reads on the field (not on a dark desktop's base).
    edit.SetFontColor(tarvix::ReadableOr(Qt::black, edit.Color(), edit.palette().color(QPalette::Text)));
    edit.setFocusPolicy(Qt::StrongFocus);
    edit.SetDecimals(s.decimals);
    edit.SetLeadingDigits(s.leadingDigits);
    edit.SetIncrement(s.increment);
    edit.SetMaxValue(s.maxValue);
    edit.SetMinValue(s.minValue);
    edit.WriteValue(s.value);
    edit.resize(tarvix::Px(s.width), tarvix::Px(s.height));
}

TPlusSpinEdit* CreateSpinEdit(const SpinEditSettings& settings, QWidget* parent) {
    auto* edit = new TPlusSpinEdit(parent);
    // Runs before the caller gets the pointer, so nothing can be connected to OnChange yet.
    ApplySpinEditSettings(*edit, settings);
    return edit;
}
