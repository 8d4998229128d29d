// SPDX-License-Identifier: MIT
#include "output/Form7.h"

#include "output/PlotPalette.h"
#include "ui/FittedTextWidgets.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace qdv::output {

Form7::Form7(QWidget* parent) : ui::FixedDialog(parent, 4335, 3270, QStringLiteral("Legend")) {
    setObjectName(QStringLiteral("Form7"));
    for (int r = 0; r < Rows; ++r) {
        const int top = 240 + 360 * r;
        // A line around the swatch, outside it, where the swatch alone would
        // hardly stand out from the window (showFrames).
        auto* frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("Bild%1Frame").arg(r + 1));
        frame->setAutoFillBackground(true);
        m_frames[r] = frame;

        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Bild%1").arg(r + 1));
        swatch->setAccessibleName(tr("Colour of overlay %1").arg(r + 1));
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, legendSwatchColour(r + 1));
        swatch->setPalette(pal);
        place(swatch, 240, top, 255, 255);
        frame->setGeometry(swatch->geometry().adjusted(-1, -1, 1, 1));
        m_swatches[r] = swatch;

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Bezeichnung%1").arg(r + 1));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(label, 600, top, 3495, 255);
        m_labels[r] = label;
    }

    auto addNote = [this](const char* name, const QString& text, int top) {
        auto* note = new QLabel(text, this);
        note->setObjectName(QLatin1String(name));
        place(note, 240, top, 2760, 255);
        // Wide enough for the whole text in whatever face stands in for the
        // classic one.
        note->adjustSize();
    };
    addNote("Bezeichnung7", QStringLiteral("15 overlay colors are admissible."), 2400);
    addNote("Bezeichnung8", QStringLiteral("Only 6 are shown here."), 2700);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Befehl1"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    place(m_ok, 3120, 2640, 975, 375);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Esc and a close request press "&OK" as well: both only hide the window.
    setCancelButton(m_ok);
    showFrames();
}

void Form7::showFrames() {
    // A swatch stands out from the window by 3:1 by itself or by its frame.
    const QColor window = palette().color(QPalette::Window);
    const QColor line = frameColour(window, palette().color(QPalette::WindowText));
    for (int r = 0; r < Rows; ++r) {
        QPalette pal = m_frames[r]->palette();
        pal.setColor(QPalette::Window, line);
        m_frames[r]->setPalette(pal);
        m_frames[r]->setVisible(contrastRatio(legendSwatchColour(r + 1), window) < 3.0);
    }
}

void Form7::changeEvent(QEvent* event) {
    FixedDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showFrames();
}

void Form7::showEvent(QShowEvent* event) {
    FixedDialog::showEvent(event);
    // Centred when first shown only: it is hidden, not unloaded, in between,
    // so a place the user moved it to is kept.
    setCentreOnShow(false);
}

void Form7::setRowText(int row, const QString& text) {
    if (row < 1 || row > Rows)
        return;
    ui::setFittedText(m_labels[row - 1], text);
}

QString Form7::rowText(int row) const {
    return row >= 1 && row <= Rows ? ui::fittedText(m_labels[row - 1]) : QString();
}

} // namespace qdv::output
