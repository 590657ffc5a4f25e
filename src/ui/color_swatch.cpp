// SPDX-License-Identifier: MIT

#include "ui/color_swatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace veldrin::ui {

// Shows as a sunken one-pixel panel with a pointing-hand cursor, to mark it as clickable.
ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setCursor(Qt::PointingHandCursor);
}

// The inverse of valueOf: red is taken from the low byte, so 0x0080FF gives (255, 128, 0). Bits
// above the 24th are ignored.
QColor ColorSwatch::colorOf(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorSwatch::valueOf(const QColor& color) {
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

void ColorSwatch::setColorValue(int value) {
    // Masking to 24 bits keeps the stored value in the range colorOf and valueOf round-trip. An
    // unchanged value skips the repaint.
    value &= 0xFFFFFF;
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    {
        // This painter is scoped so that it ends before QFrame::paintEvent opens its own painter
        // on the same widget.
        QPainter painter(this);
        painter.fillRect(contentsRect(), color());
    }
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // The selection colour around the swatch, and inside it a line that stands out from the swatch's
    // own colour, so that the focus shows on white, black and the selection colour alike.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    // The contrast line is white on a dark swatch (lightness below 128) and black on a light one.
    painter.setPen(QPen(color().lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    // Space, Return and Enter emit the same clicked signal as the mouse, so the keyboard can pick
    // a swatch.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ColorSwatch::focusInEvent(QFocusEvent* event) {
    // A repaint on each focus change draws or erases the focus rings.
    update();
    QFrame::focusInEvent(event);
}

// The repaint on losing focus erases the rings drawn while focused.
void ColorSwatch::focusOutEvent(QFocusEvent* event) {
    update();
    QFrame::focusOutEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the left button is released inside the swatch, so dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace veldrin::ui
