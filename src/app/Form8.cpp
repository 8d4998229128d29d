// SPDX-License-Identifier: MIT
#include "app/Form8.h"

#include "app/Artwork.h"
#include "ui/ControlWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace qdv::app {

namespace {
// Takes the position in twips and converts it to pixels. The font must be set before adjustSize(),
// because the label's size is measured from its text in that font. The dialog is the label's
// parent and deletes it.
QLabel* addLabel(ui::FixedDialog* dialog, const char* name, const QString& text, const QFont& font,
                 int left, int top) {
    auto* label = new QLabel(text, dialog);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->adjustSize();
    label->move(ui::twips(left), ui::twips(top));
    return label;
}

// The position and size stay in twips here, as place() takes them. The picture has no text of its
// own, so the description becomes its accessible name for screen readers.
QLabel* addPicture(ui::FixedDialog* dialog, const char* name, ui::PictureLabel::Draw draw, int left,
                   int top, int width, int height, const QString& description) {
    auto* picture = new ui::PictureLabel(std::move(draw), dialog);
    picture->setObjectName(QLatin1String(name));
    picture->setAccessibleName(description);
    dialog->place(picture, left, top, width, height);
    return picture;
}
} // namespace

Form8::Form8(QWidget* parent)
    : ui::FixedDialog(parent, 7530, 4890, QStringLiteral("About this program ...")) {
    setObjectName(QStringLiteral("Form8"));

    addLabel(this, "Bezeichnung1", QStringLiteral("Quadrivel"), ui::sansFont(18, true), 1560, 360);
    addLabel(this, "Label1", QStringLiteral("for Windows V. 1.1"), ui::sansFont(18, true), 1560,
             840);
    addLabel(this, "Bezeichnung2", QStringLiteral("Strategic portfolio analysis"), ui::sansFont(),
             1560, 1440);
    addLabel(this, "Label3", QStringLiteral("Market attractiveness vs. competitive position"),
             ui::sansFont(), 1560, 1680);
    addLabel(this, "Bezeichnung3",
             QStringLiteral("Weights by direct estimate or paired comparison"), ui::sansFont(),
             1560, 1920);
    addLabel(this, "Label2", QStringLiteral("Built with Qt"), ui::sansFont(13.5, true), 1560, 3120);

    // The size in pixels of the box given to place() below, 2055 x 1815 twips. The lambda captures
    // it by value because drawing goes on after this constructor has returned and its locals are
    // gone.
    const QSize chart(ui::twips(2055), ui::twips(1815));
    addPicture(
        this, "Picture1", [chart](qreal ratio) { return bubbleChartPixmap(chart, ratio); }, 4800,
        2280, 2055, 1815, tr("A small portfolio chart"));
    // The picture is drawn for 32 pixels and placed in 480 twips. The two agree at 15 twips to the
    // pixel: 480 / 15 = 32. Change one and the other has to follow.
    addPicture(
        this, "Image3", [](qreal ratio) { return quadrantsPixmap(32, ratio); }, 240, 240, 480, 480,
        tr("Program icon"));
    addPicture(
        this, "Image1", [](qreal ratio) { return facePixmap(32, true, ratio); }, 2640, 2640, 480,
        480, tr("A smiling face"));
    addPicture(
        this, "Image2", [](qreal ratio) { return facePixmap(32, false, ratio); }, 3360, 2640, 480,
        480, tr("A face with a straight mouth"));

    // A child of the dialog, which deletes it, so the member needs no clean-up. As default button
    // it also answers Enter.
    m_ok = new QPushButton(QStringLiteral("&Okee Dokee"), this);
    m_ok->setObjectName(QStringLiteral("Befehl1"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    place(m_ok, 2400, 4200, 2892, 492);
    // accept() ends the exec() with which the box is shown, and so hands control back to the
    // caller.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // With the focus on the button from the start, the space bar closes the box as well, without a
    // Tab first.
    m_ok->setFocus();
}

} // namespace qdv::app
