#include "widgets/MainFormSpinEdits.h"

#include <QFontDatabase>

#include "widgets/TPlusSpinEdit.h"

QFont MainFormSpinFont() {
    // Tahoma where installed. Otherwise DejaVu Sans Condensed, the closest match in
    // width: BurstCountAdj must show 1000000 in its 94 pixels, which plain DejaVu
    // Sans (one pixel wider per digit) does not leave room for.
    static const char* const families[] = {"Tahoma", "DejaVu Sans Condensed", "Nimbus Sans", "DejaVu Sans"};
    QString family = QStringLiteral("DejaVu Sans");
    for (const char* f : families) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(f))) {
            family = QString::fromLatin1(f);
            break;
        }
    }
    QFont font(family);
    font.setPixelSize(15);
    return font;
}

void ApplySpinEditSettings(TPlusSpinEdit& edit, const SpinEditSettings& s) {
    edit.setObjectName(QString::fromLatin1(s.name));
    edit.SetAutoSize(false);  // first, so that nothing below resizes the control
    edit.SetBorderStyle(TBorderStyle::bsNone);
    edit.setFont(MainFormSpinFont());
    edit.SetFontColor(Qt::black);
    edit.setFocusPolicy(Qt::StrongFocus);
    edit.SetDecimals(s.decimals);
    edit.SetLeadingDigits(s.leadingDigits);
    edit.SetIncrement(s.increment);
    edit.SetMaxValue(s.maxValue);
    edit.SetMinValue(s.minValue);
    edit.WriteValue(s.value);
    edit.resize(s.width, s.height);
}

TPlusSpinEdit* CreateSpinEdit(const SpinEditSettings& settings, QWidget* parent) {
    auto* edit = new TPlusSpinEdit(parent);
    ApplySpinEditSettings(*edit, settings);
    return edit;
}
