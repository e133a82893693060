// Screenshot of the main form's two spin edits, RepRateAdj and BurstCountAdj, focused
// and unfocused, enabled and disabled, and with the focus left of the number. Each
// state is shown in a real window, grabbed, and the grabs are put together in one PNG:
//   xvfb-run -a spinedit_demo docs/spinedit.png
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <vector>

#include "widgets/MainFormSpinEdits.h"
#include "widgets/PanelFont.h"
#include "widgets/TPlusSpinEdit.h"

namespace {

// Runs the event loop for at least ms milliseconds, so that showing, activation, focus changes and
// painting are handled before the caller goes on. Each pass handles pending events for about 20 ms
// at most, then sleeps 5 ms to keep the wait from hogging the processor.
void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// One line of the sheet. The exponents count places left of the units, and Shot() sends that many
// Left keys: a burst of 2500 with exponent 2 puts the focus on the 5, while a rate of 5 with
// exponent 2 puts it left of the number.
struct Row {
    const char* label;
    bool focused;
    bool enabled;
    double rate;
    int rateExponent;
    double burst;
    int burstExponent;
};

// The window is local and owns the group and the edit, so each state starts from a new control.
// The rate flag has to match settings, because it picks which value and exponent of the row are
// used.
QPixmap Shot(const SpinEditSettings& settings, const char* caption, const Row& row, bool rate) {
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(caption));
    window.resize(140, 62);
    auto* group = new QGroupBox(QString::fromLatin1(caption), &window);
    group->setGeometry(6, 4, 128, 52);
    TPlusSpinEdit* edit = CreateSpinEdit(settings, group);
    edit->move(16, 20);
    edit->SetValue(rate ? row.rate : row.burst);
    const int exponent = rate ? row.rateExponent : row.burstExponent;
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    Settle(150);
    if (row.focused) edit->setFocus();
    else edit->clearFocus();
    // Move the focus with the keys, as an operator would.
    for (int i = 0; i < exponent; ++i) {
        // Sent straight to the edit, so the digit also moves in the unfocused rows.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
    // Disabling comes after the keys, since a disabled control ignores them.
    edit->SetEnabled(row.enabled);
    if (!row.focused) edit->clearFocus();
    Settle(150);
    QPixmap shot = window.grab();
    window.hide();
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("spinedit.png");

    const std::vector<Row> rows = {
        {"enabled, focused", true, true, 50, 1, 2500, 2},
        {"enabled, unfocused", false, true, 50, 1, 2500, 2},
        {"disabled, focused", true, false, 50, 1, 2500, 2},
        {"disabled, unfocused", false, false, 50, 1, 2500, 2},
        {"focus left of the number", true, true, 5, 2, 1, 3},
    };

    std::vector<std::pair<QPixmap, QPixmap>> shots;
    for (const Row& row : rows)
        shots.emplace_back(Shot(kRepRateAdjSettings, "Rep Rate", row, true),
                           Shot(kBurstCountAdjSettings, "Burst Count", row, false));

    const int labelWidth = 170;
    // The first grab sets the cell size for the whole sheet; every window is resized to the same
    // 140 by 62.
    const int cellW = shots[0].first.width();
    const int cellH = shots[0].first.height();
    const int headerH = 22;
    QImage sheet(labelWidth + 2 * cellW + 10, headerH + static_cast<int>(rows.size()) * cellH + 6,
                 QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    p.setFont(tarvix::MainFormSpinFont());
    p.drawText(QRect(labelWidth, 0, cellW, headerH), Qt::AlignCenter, QStringLiteral("RepRateAdj"));
    p.drawText(QRect(labelWidth + cellW + 4, 0, cellW, headerH), Qt::AlignCenter, QStringLiteral("BurstCountAdj"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = headerH + static_cast<int>(i) * cellH;
        p.drawText(QRect(6, y, labelWidth - 6, cellH), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromLatin1(rows[i].label));
        p.drawPixmap(labelWidth, y, shots[i].first);
        p.drawPixmap(labelWidth + cellW + 4, y, shots[i].second);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
