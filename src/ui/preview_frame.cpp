// SPDX-License-Identifier: MIT

#include "ui/preview_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace veldrin::ui {

// A sunken panel with a one-pixel line frames the message, and paintEvent draws inside
// contentsRect(), which is the area within that frame line.
PreviewFrame::PreviewFrame(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

// Nothing is repainted when the same text is set again; any other text schedules one repaint
// through update().
void PreviewFrame::setMessage(const QString& message) {
    if (message == m_message)
        return;
    m_message = message;
    update();
}

// Builds lines one grapheme at a time. The current line is closed as soon as adding the next
// grapheme would make it wider than width. A line that is still empty always takes the grapheme,
// so a character wider than width still gets a line of its own. Empty text gives an empty list.
QStringList PreviewFrame::breakBetweenCharacters(const QString& text, const QFontMetrics& metrics,
                                                 int width) {
    QStringList lines;
    QString line;
    // Whole characters only: a surrogate pair or a combining mark is never split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        // A negative result means no boundary is left, so the rest of the text becomes the last
        // piece.
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QString character = text.mid(start, end - start);
        start = end;
        if (!line.isEmpty() && metrics.horizontalAdvance(line + character) > width) {
            lines << line;
            line.clear();
        }
        line += character;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void PreviewFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_message.isEmpty())
        return;
    QPainter painter(this);
    const QRect inner = contentsRect();
    const QFontMetrics metrics = painter.fontMetrics();
    // Text narrower than the inner area is drawn centred on one line. Text as wide or wider is
    // broken by character and drawn from the top-left, and lines that run past the bottom are not
    // held back.
    if (metrics.horizontalAdvance(m_message) < inner.width()) {
        painter.drawText(inner, Qt::AlignCenter, m_message);
        return;
    }
    // drawText at a point places the text's baseline there, so the first line starts one ascent
    // below the top.
    int y = inner.top() + metrics.ascent();
    for (const QString& line : breakBetweenCharacters(m_message, metrics, inner.width())) {
        painter.drawText(inner.left(), y, line);
        y += metrics.lineSpacing();
    }
}

} // namespace veldrin::ui
