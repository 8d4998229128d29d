#pragma once

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "output/OutputCommands.h"
#include "output/PlotSurface.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A main window as its load handler leaves it (cleared surface with the
// cross), without the About box, and helpers to read the retained drawing.

namespace qdv::test {

struct Sbu {
    const char* label;
    double cp, ma, imp;
};

class PlotFixture : public ::testing::Test {
protected:
    PlotFixture();

    void setSbus(const std::vector<Sbu>& sbus, const QString& company = QStringLiteral("Acme"));
    // One plot with the overlay question answered.
    void plotAnswering(ui::Answer answer);
    OutputCommands& output() { return *window.outputCommands(); }
    const QImage& surfaceImage() const { return window.surface()->image(); }

    // Twips of the surface to its pixels.
    static int px(double twips) { return int(twips / 15.0); }

    ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
};

// Bounding box of the pixels of exactly this colour inside the region.
QRect colourBounds(const QImage& image, const QColor& colour, const QRect& region);
QRect colourBounds(const QImage& image, const QColor& colour);

// Calls act with the modal dialog of type T once it is up. act must end the
// dialog; should it never come up or stay open, the open modal window is
// rejected after a few seconds so that no test hangs.
template <typename T> void whenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    });
    timer->start(10);
}

} // namespace qdv::test
