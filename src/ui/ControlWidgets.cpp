// SPDX-License-Identifier: MIT
#include "ui/ControlWidgets.h"

#include "model/NumberFormat.h"
#include "ui/Dialogs.h"
#include "ui/FixedDialog.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qdv::ui {

// Makes the labels, scroll bars and buttons the dialogs use, and adds keyboard behaviour through
// event filters. scrollBar() puts a SliderTyping on each HScrollBar it makes, so a key press meets
// the filter first and reaches keyPressEvent() only when the filter lets it pass. Typed digits
// gather in m_typed until finish() checks them and moves the slider. Controls belong to the parent
// passed in, and each filter object to a control it watches, so neither needs deleting by hand.
// The remaining functions prepare texts for display or measure them.
QString arrayName(const char* base, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(index);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QLabel* valueDisplay(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = label(parent, name, text);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(sansFont(9.75, true));
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label does not paint its own background by default; without this the grey set below would
    // not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

QLabel* columnLabel(QWidget* parent, const QString& name, bool rightAligned) {
    QLabel* l = label(parent, name, QString());
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label centres its text vertically by default; AlignTop makes a short column start on the
    // first line.
    l->setAlignment(Qt::AlignTop | (rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    l->setMargin(2);
    return l;
}

namespace {
// The keys of a classic horizontal scroll bar: Right and Down step up, Left
// and Up step down, PageDown/PageUp by the large change, Home/End to the ends.
// (QScrollBar turns Left and Right round.) The styles draw no focus on a
// scroll bar, so the focused one marks its thumb: in a column of ten alike
// sliders the keyboard user must see which one the arrows move.
class HScrollBar : public QScrollBar {
public:
    explicit HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStyleOptionSlider option;
        initStyleOption(&option);
        // The style is asked where the thumb lies, so the mark follows the value, the range and
        // the look in use.
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                    QStyle::SC_ScrollBarSlider, this);
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // hence -3 against 2. A thumb 20 pixels wide gets a mark over pixels 2 to 17, two free on
        // either side.
        painter.drawRect(thumb.adjusted(2, 2, -3, -3));
    }

    // Turns the key into a slider action, so triggerAction() applies the steps and keeps the value
    // within the range. The event is accepted so that the key does not go on to the parent.
    void keyPressEvent(QKeyEvent* event) override {
        SliderAction action = SliderNoAction;
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = SliderSingleStepAdd;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = SliderSingleStepSub;
            break;
        case Qt::Key_PageDown:
            action = SliderPageStepAdd;
            break;
        case Qt::Key_PageUp:
            action = SliderPageStepSub;
            break;
        case Qt::Key_Home:
            action = SliderToMinimum;
            break;
        case Qt::Key_End:
            action = SliderToMaximum;
            break;
        default:
            // The base class ignores keys it has no use for, so Enter and Esc still reach the
            // dialog.
            QScrollBar::keyPressEvent(event);
            return;
        }
        triggerAction(action);
        event->accept();
    }
};
} // namespace

QScrollBar* scrollBar(QWidget* parent, const QString& name, int min, int max, int smallChange,
                      int largeChange) {
    auto* s = new HScrollBar(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setSingleStep(smallChange);
    s->setPageStep(largeChange);
    // setRange() moves the value only if it lies outside: a range of -5 to 5 would otherwise start
    // at 0, not at -5.
    s->setValue(min);
    s->setFocusPolicy(Qt::StrongFocus);
    new SliderTyping(s);
    return s;
}

SliderTyping::SliderTyping(QAbstractSlider* slider)
    : QObject(slider), m_slider(slider), m_pause(new QTimer(this)) {
    // sliderTyping() finds the object by this name, so the two must change together.
    setObjectName(QStringLiteral("SliderTyping"));
    m_pause->setObjectName(QStringLiteral("TypingPause"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(1000);
    connect(m_pause, &QTimer::timeout, this, &SliderTyping::finish);
    // The slider is also this object's parent, so m_slider stays valid for as long as the filter
    // can be called.
    slider->installEventFilter(this);
}

// A negative pause counts as 0, which ends the number as soon as the event loop runs again.
void SliderTyping::setPause(int milliseconds) {
    m_pause->setInterval(std::max(0, milliseconds));
}

SliderTyping* sliderTyping(QAbstractSlider* slider) {
    return slider ? slider->findChild<SliderTyping*>(QStringLiteral("SliderTyping"),
                                                     Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool SliderTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_slider)
        return false;
    // Leaving the slider ends the number at once, so it goes to the slider it was typed on. The
    // event is passed on because the slider must still see the loss of focus.
    if (event->type() == QEvent::FocusOut) {
        finish();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool plain =
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The test is on the text, not the key code, so digits from the number pad count too.
    const bool digit =
        text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
    // A second point, or one on a slider without a decimal scale, is not collected; it ends a
    // pending number like other keys.
    const bool point =
        text == QLatin1String(".") && m_scale > 0 && !m_typed.contains(QLatin1Char('.'));
    if (plain && (digit || point) && m_slider->isEnabled()) {
        // Long enough for any slider's range; more digits only run over it.
        if (m_typed.size() < 12)
            m_typed += text;
        // Restarted on each digit, so the pause runs from the last one, not from the first.
        m_pause->start();
        return true;
    }
    // With no number pending, Enter, Esc and Backspace keep their usual meaning.
    if (m_typed.isEmpty())
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish();
        return true;
    case Qt::Key_Escape:
        m_pause->stop();
        m_typed.clear();
        return true;
    case Qt::Key_Backspace:
        m_typed.chop(1);
        if (!m_typed.isEmpty())
            m_pause->start();
        else
            m_pause->stop();
        return true;
    default:
        finish(); // then the key acts on the slider as ever
        return false;
    }
}

void SliderTyping::finish() {
    m_pause->stop();
    if (m_typed.isEmpty())
        return;
    // Cleared before setValue(), whose signals may run code that moves the focus and so calls
    // finish() again; that call then finds nothing to do.
    const QString typed = m_typed;
    m_typed.clear();
    const bool decimal = typed.contains(QLatin1Char('.'));
    double value = val(typed);
    // Without a point the digits are slider units already. With a scale of 100, "0.35" becomes 35.
    if (decimal)
        value *= m_scale;
    // Decimal fractions are seldom exact in binary: 0.29 * 100 falls just below 29 and must still
    // count as 29. "0.355" gives 35.5, which is no whole step and is refused.
    const double whole = std::round(value);
    const bool exact = std::fabs(value - whole) < 1e-6;
    // The range is tested on the double, since twelve digits can exceed an int. setValue() alone
    // would move an outside number to the nearest end without a beep.
    if (typed == QLatin1String(".") || !exact || whole < m_slider->minimum() ||
        whole > m_slider->maximum()) {
        beep();
        return;
    }
    m_slider->setValue(int(whole));
}

// An '&' in the caption marks a mnemonic; a user's own text goes through literalCaption() first.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

bool cellIsCut(const QAbstractItemView* view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // As the item delegate lays a cell out: a focus frame's margin and a
    // pixel either side of the text, the icon before it.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With a focus margin of 2, margin is 3, and a column of 100 pixels leaves 94. An icon 16 wide
    // takes 22 more, leaving 72.
    int room = view->visualRect(index).width() - 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull())
        room -= view->iconSize().width() + 2 * margin;
    const QVariant font = index.data(Qt::FontRole);
    // A cell may have its own font, and a bold one needs more room than the view's.
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
    return metrics.horizontalAdvance(text) > room;
}

// Only one final break is dropped: "a\r\nb\r\n" gives two lines, while a blank line before the end
// stays.
QString displayLines(const QString& crlfText) {
    QString text = crlfText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The last line's CrLf would leave an empty line at the end.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

namespace {
class EnterChain : public QObject {
public:
    EnterChain(const QList<QLineEdit*>& boxes, QObject* parent) : QObject(parent), m_boxes(boxes) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const qsizetype k = m_boxes.indexOf(static_cast<QLineEdit*>(watched));
        if (k < 0)
            return false;
        // The remainder leads from the last box back to the first; a single box keeps the focus.
        m_boxes[(k + 1) % m_boxes.size()]->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QList<QLineEdit*> m_boxes;
};
} // namespace

void chainOnEnter(const QList<QLineEdit*>& boxes) {
    if (boxes.isEmpty())
        return;
    // The first box owns the filter, which keeps plain pointers, so the other boxes must live as
    // long as it does.
    auto* chain = new EnterChain(boxes, boxes.first());
    for (QLineEdit* box : boxes)
        box->installEventFilter(chain);
}

QString rowAccessibleName(const QString& label, int rowNumber) {
    // Trimming serves the test only; a label with text is returned with its spaces.
    if (!label.trimmed().isEmpty())
        return label;
    return QStringLiteral("Row %1").arg(rowNumber);
}

// "R&D" becomes "R&&D", which a button shows as "R&D".
QString literalCaption(const QString& text) {
    QString caption = text;
    caption.replace(QStringLiteral("&"), QStringLiteral("&&"));
    return caption;
}

// m_ratio starts at 0, which no screen has, so the first call draws at once; draw must therefore
// be callable already.
PictureLabel::PictureLabel(Draw draw, QWidget* parent) : QLabel(parent), m_draw(std::move(draw)) {
    drawForScreen();
}

void PictureLabel::drawForScreen() {
    const qreal ratio = devicePixelRatioF();
    // setPixmap() asks for a repaint, and paintEvent() calls this again; without the test the
    // label would repaint without end.
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    setPixmap(m_draw(ratio));
}

void PictureLabel::paintEvent(QPaintEvent* event) {
    // Qt 6.4 tells a widget of no new pixel ratio; its window is painted
    // afresh on one, which is where the picture follows it.
    drawForScreen();
    QLabel::paintEvent(event);
}

} // namespace qdv::ui
