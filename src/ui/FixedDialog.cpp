#include "ui/FixedDialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qdv::ui {

int twips(int t) {
    return int(std::lround(t / 15.0));
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QFont sansFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void centerOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    const int top = (area.height() - size.height()) / 2;
    const int left = (area.width() - size.width()) / 2;
    window->move(area.left() + left, area.top() + top);
}

FixedDialog::FixedDialog(QWidget* parent, int widthTwips, int heightTwips, const QString& caption)
    : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    setFont(sansFont());
    setFixedSize(twips(widthTwips), twips(heightTwips));
    setModal(true);
}

void FixedDialog::setCancelButton(QAbstractButton* button) {
    m_cancel = button;
}

QPushButton* FixedDialog::addCancelButton(const QString& name, int left, int top, int width,
                                          int height) {
    auto* button = new QPushButton(QStringLiteral("&Cancel"), this);
    button->setObjectName(name);
    place(button, left, top, width, height);
    setCancelButton(button);
    connect(button, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        done(Rejected);
    });
    return button;
}

QPushButton* FixedDialog::addOkButton(const QString& name, int left, int top, int width,
                                      int height) {
    auto* button = new QPushButton(QStringLiteral("&OK"), this);
    button->setObjectName(name);
    place(button, left, top, width, height);
    connect(button, &QPushButton::clicked, this, [this] { done(Accepted); });
    return button;
}

void FixedDialog::place(QWidget* child, int left, int top, int width, int height) {
    child->setParent(this);
    child->setGeometry(twipsRect(left, top, width, height));
}

void FixedDialog::reject() {
    // Only the dialog's own buttons end it.
    if (m_cancel && m_cancel->isEnabled())
        m_cancel->click();
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_cancel && m_cancel->isEnabled())
        m_cancel->click();
}

void FixedDialog::showEvent(QShowEvent* event) {
    if (m_centreOnShow)
        centerOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace qdv::ui
