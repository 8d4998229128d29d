// SPDX-License-Identifier: MIT
#include "output/PlotSurfaceWidget.h"

#include "output/PlotPalette.h"
#include "ui/FixedDialog.h"

#include <QPaintEvent>
#include <QPainter>

namespace qdv::output {

// Draw calls add operations to the scene's drawing and schedule a repaint with update(), which Qt
// merges, so a chart of many shapes normally costs one paint event. That event matches the
// retained image to the screen's pixel ratio and copies it to the widget. Palette changes pass
// through takePalette() into the scene's colours, and font changes into the font for later texts.
PlotSurface::PlotSurface(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips),
      m_image(m_scene, QSize(ui::twips(widthTwips), ui::twips(heightTwips))) {
    // Qt does not erase the widget before paintEvent(), so the copied image has to supply the
    // background too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    takePalette();
    m_textFont = PlotDrawing::pixelFont(font());
    m_image.setPixelRatio(devicePixelRatioF());
}

void PlotSurface::takePalette() {
    const ChartColours colours =
        chartColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    // Compared before the setters below overwrite the old values; the signal goes out last, so a
    // slot that reads background() or textColour() gets the new colours.
    const bool changed = colours.background != m_scene.background() ||
                         colours.text != m_scene.textColour() ||
                         colours.ownBackground != m_ownBackground;
    m_ownBackground = colours.ownBackground;
    m_scene.setBackground(colours.background);
    m_scene.setTextColour(colours.text);
    m_image.backgroundChanged();
    if (changed)
        emit coloursChanged();
}

void PlotSurface::clear() {
    m_scene.drawing().clear();
    update();
}

void PlotSurface::line(double x1, double y1, double x2, double y2) {
    m_scene.drawing().line(x1, y1, x2, y2);
    update();
}

void PlotSurface::circle(double x, double y, double radius) {
    m_scene.drawing().circle(x, y, radius);
    update();
}

void PlotSurface::point(double x, double y) {
    m_scene.drawing().point(x, y);
    update();
}

void PlotSurface::text(double x, double y, const QString& text) {
    if (text.isEmpty())
        return;
    // Set again before each text, so a font change takes effect from the next text on.
    m_scene.drawing().setFont(m_textFont);
    m_scene.drawing().text(x, y, text);
    update();
}

void PlotSurface::drawCross(double w, double h) {
    m_scene.drawing().cross(w, h);
    update();
}

void PlotSurface::addLabel(const PlotLabel& label) {
    // Stored before the signal, so a slot can look the label up by its name.
    m_scene.addLabel(label);
    emit labelChanged(label.name);
}

void PlotSurface::setLabelText(const QString& name, const QString& text) {
    // An unknown name changes nothing and sends no signal.
    if (m_scene.setLabelText(name, text))
        emit labelChanged(name);
}

void PlotSurface::changeEvent(QEvent* event) {
    // A new window colour shows behind the kept drawing once it is next
    // painted; the labels print in the new text colour.
    if (event->type() == QEvent::PaletteChange) {
        takePalette();
        update();
    } else if (event->type() == QEvent::FontChange) {
        m_textFont = PlotDrawing::pixelFont(font());
    }
    QWidget::changeEvent(event);
}

void PlotSurface::paintEvent(QPaintEvent* event) {
    // On a screen of another pixel ratio the drawing is painted afresh once.
    m_image.setPixelRatio(devicePixelRatioF());
    QPainter p(this);
    p.setClipRect(event->rect());
    // Placed in logical pixels: the image's own pixel ratio scales it to the widget.
    p.drawImage(QPointF(0, 0), m_image.image());
}

} // namespace qdv::output
