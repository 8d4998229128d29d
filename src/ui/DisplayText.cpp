// SPDX-License-Identifier: MIT
#include "ui/DisplayText.h"

#include <utility>

namespace qdv::ui {

namespace {

const QChar Ellipsis(0x2026);

// Where the line starting at `from` ends (the index of its line break, or
// the text's end) and where the next line starts.
std::pair<qsizetype, qsizetype> lineAt(const QString& text, qsizetype from) {
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n')
            return {i, i + 1};
        if (c == u'\r')
            return {i, i + 1 < n && text.at(i + 1) == u'\n' ? i + 2 : i + 1};
    }
    return {n, n};
}

} // namespace

QString forDisplay(const QString& text) {
    if (text.size() <= DisplayLineChars && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;

    QString shown;
    qsizetype pos = 0;
    for (qsizetype line = 0;; ++line) {
        if (line == DisplayLines) {
            shown += Ellipsis;
            break;
        }
        const auto [end, next] = lineAt(text, pos);
        if (end - pos > DisplayLineChars) {
            qsizetype cut = pos + DisplayLineChars - 1;
            // Never split a character made of two UTF-16 units.
            if (text.at(cut).isLowSurrogate())
                --cut;
            shown += QStringView(text).sliced(pos, cut - pos);
            shown += Ellipsis;
        } else {
            shown += QStringView(text).sliced(pos, end - pos);
        }
        shown += QStringView(text).sliced(end, next - end);
        if (next == text.size())
            break;
        pos = next;
    }
    return shown;
}

} // namespace qdv::ui
