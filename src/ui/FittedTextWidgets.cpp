// SPDX-License-Identifier: MIT
#include "ui/FittedTextWidgets.h"

#include "ui/ControlWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace qdv::ui {

namespace {

// Keeps the whole text of one control and fits it into the control whenever
// its room or its font changes.
class TextFitter : public QObject {
    Q_OBJECT
public:
    explicit TextFitter(QWidget* control) : QObject(control), m_control(control) {
        m_shown = m_full = shownText();
        control->installEventFilter(this);
    }

    void setText(const QString& text) {
        m_full = text;
        fit();
    }
    QString text() const { return m_full; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::LayoutDirectionChange:
            case QEvent::ContentsRectChange:
                // A text set on the control directly since the last fit is
                // its new whole text.
                if (shownText() != m_shown)
                    m_full = shownText();
                fit();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void fit() {
        const QFontMetrics metrics(m_control->font());
        const int width = room();
        const Qt::TextElideMode mode = elideAtStart() ? Qt::ElideLeft : Qt::ElideRight;
        QStringList lines = m_full.split(u'\n');
        for (QString& line : lines)
            line = metrics.elidedText(line, mode, width);
        show(lines.join(u'\n'));
        m_control->setToolTip(m_shown == m_full ? QString() : m_full);
        m_control->setAccessibleName(m_full);
    }

    QString shownText() const {
        if (auto* label = qobject_cast<QLabel*>(m_control))
            return label->text();
        QString caption = static_cast<QRadioButton*>(m_control)->text();
        return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    }

    void show(const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(m_control))
            label->setText(text);
        else
            static_cast<QRadioButton*>(m_control)->setText(literalCaption(text));
        // What the control now holds, in the form shownText() reads it.
        m_shown = shownText();
    }

    bool elideAtStart() const {
        if (auto* label = qobject_cast<QLabel*>(m_control))
            return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
                   Qt::AlignRight;
        // A right-to-left option has its button on the right and its caption
        // aligned to the button.
        return m_control->layoutDirection() == Qt::RightToLeft;
    }

    // Pixels the control gives its text.
    int room() const {
        if (auto* label = qobject_cast<QLabel*>(m_control))
            return labelRoom(*label);
        auto* option = static_cast<QRadioButton*>(m_control);
        QStyleOptionButton opt;
        opt.initFrom(option);
        // Styles inset an option's caption a little (Fusion by 2 pixels a side).
        opt.rect.adjust(2, 0, -2, 0);
        int width =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, option).width();
        if (!option->icon().isNull())
            width -= option->iconSize().width() + 4;
        return std::max(0, width);
    }

    // As QLabel lays out its text: the contents, less the margin on each side
    // and the indent on the aligned side (half an 'x' when framed).
    static int labelRoom(const QLabel& label) {
        int width = label.contentsRect().width() - 2 * label.margin();
        int indent = label.indent();
        if (indent < 0 && label.frameWidth() > 0)
            indent = label.fontMetrics().horizontalAdvance(u'x') / 2 - label.margin();
        if (indent > 0) {
            const Qt::Alignment align =
                QStyle::visualAlignment(label.layoutDirection(), label.alignment());
            if (align & Qt::AlignLeft)
                width -= indent;
            if (align & Qt::AlignRight)
                width -= indent;
        }
        return std::max(0, width);
    }

    QWidget* m_control;
    QString m_full;
    QString m_shown;
};

TextFitter* fitterOf(const QWidget* control) {
    return control->findChild<TextFitter*>(QString(), Qt::FindDirectChildrenOnly);
}

TextFitter* fitter(QWidget* control) {
    if (TextFitter* existing = fitterOf(control))
        return existing;
    return new TextFitter(control);
}

} // namespace

void setFittedText(QLabel* label, const QString& text) {
    fitter(label)->setText(text);
}

void setFittedText(QRadioButton* option, const QString& text) {
    fitter(option)->setText(text);
}

QString fittedText(const QWidget* control) {
    if (const TextFitter* f = fitterOf(control))
        return f->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return QString();
}

QFont fontFittingWords(QFont font, const QStringList& texts, int width, double smallestPointSize) {
    QStringList words;
    for (const QString& text : texts)
        words += text.split(u' ', Qt::SkipEmptyParts);
    auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) {
            return metrics.horizontalAdvance(word) <= width;
        });
    };
    while (!fits(font) && font.pointSizeF() - 0.25 >= smallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

} // namespace qdv::ui

#include "FittedTextWidgets.moc"
