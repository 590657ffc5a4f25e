// SPDX-License-Identifier: MIT

#include "column_flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

namespace veldrin::ui {

ColumnFlowLayout::ColumnFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing) {
    // No margins by default, so the items fill the rectangle they are given.
    setContentsMargins(0, 0, 0, 0);
}

ColumnFlowLayout::~ColumnFlowLayout() {
    // The layout owns its items and deletes them; a caller who takes an item with takeAt must
    // delete it.
    qDeleteAll(m_items);
}

void ColumnFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* ColumnFlowLayout::takeAt(int index) {
    // An index out of range gives nullptr rather than failing.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// Item i goes to grid column i % columns, and each column takes its widest size hint. For example,
// widths 100, 80 and 120 in 2 columns give [120, 80].
QList<int> ColumnFlowLayout::columnWidths(int columns) const {
    QList<int> widths(columns, 0);
    for (int i = 0; i < m_items.size(); ++i)
        widths[i % columns] = std::max(widths[i % columns], m_items[i]->sizeHint().width());
    return widths;
}

// Tries from one column per item down to 2 and returns the first count whose widths plus spacing
// fit inside the margins; otherwise it returns 1. For example, with widths 100, 80 and 120,
// spacing 10 and width 300: 3 columns need 320, while 2 need 120 + 80 + 10 = 210, so the answer is
// 2.
int ColumnFlowLayout::columnsFor(int width) const {
    const QMargins m = contentsMargins();
    for (int columns = static_cast<int>(m_items.size()); columns > 1; --columns) {
        const QList<int> widths = columnWidths(columns);
        const int needed = std::accumulate(widths.begin(), widths.end(), 0) + (columns - 1) * m_hSpacing;
        if (needed <= width - m.left() - m.right())
            return columns;
    }
    return 1;
}

int ColumnFlowLayout::arrange(const QRect& rect, bool place) const {
    if (m_items.isEmpty())
        return 0;
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // The full width is passed because columnsFor takes off the margins itself.
    const int columns = columnsFor(rect.width());
    QList<int> widths = columnWidths(columns);
    // The width left over goes to the grid columns in equal shares; a lone column takes it all, and
    // one that does not fit at all is squeezed down to its minimum.
    const int used = std::accumulate(widths.begin(), widths.end(), 0) + (columns - 1) * m_hSpacing;
    const int spare = inner.width() - used;
    // The remainder of spare / columns stays unused at the right. For example, 90 spare over 2
    // columns adds 45 to each. When spare is negative, a grid keeps its natural widths, while a
    // lone column shrinks down to no less than 0.
    for (int c = 0; c < columns; ++c)
        widths[c] = std::max(widths[c] + spare / columns, columns == 1 ? 0 : widths[c]);

    int y = inner.top();
    // Each pass lays out one row of up to columns items; the last row may be shorter.
    for (int first = 0; first < m_items.size(); first += columns) {
        const int last = std::min(static_cast<int>(m_items.size()), first + columns);
        int rowHeight = 0;
        for (int i = first; i < last; ++i) {
            const QLayoutItem* item = m_items[i];
            const int w = widths[i - first];
            // The height is asked for at the widened width, so text that wraps gets the height it
            // needs at its final width.
            rowHeight = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(w)
                                                                      : item->sizeHint().height());
        }
        if (place) {
            int x = inner.left();
            for (int i = first; i < last; ++i) {
                m_items[i]->setGeometry(QRect(x, y, widths[i - first], rowHeight));
                x += widths[i - first] + m_hSpacing;
            }
        }
        y += rowHeight + m_vSpacing;
    }
    // The spacing added after the last row is taken back, and the margins are added. For example,
    // rows of 30 and 40 with spacing 6 and no margins give 76.
    return y - m_vSpacing - inner.top() + contentsMargins().top() + contentsMargins().bottom();
}

int ColumnFlowLayout::heightForWidth(int width) const {
    // The same arithmetic as setGeometry, measured only, so the height reported always matches the
    // layout placed.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ColumnFlowLayout::minimumSize() const {
    // Only the widest item's minimum width is needed, since everything can stack in one column.
    // The height is left at 0 because hasHeightForWidth supplies it.
    int width = 0;
    for (const QLayoutItem* item : m_items)
        width = std::max(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), 0};
}

QSize ColumnFlowLayout::sizeHint() const {
    // The preferred width holds all the items in one row, and the height is what that width needs.
    const QList<int> widths = columnWidths(std::max(1, static_cast<int>(m_items.size())));
    const int width = std::accumulate(widths.begin(), widths.end(), 0) +
                      std::max(0, static_cast<int>(m_items.size()) - 1) * m_hSpacing;
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

void ColumnFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The base call records the rectangle, and arrange then places every item inside it.
    arrange(rect, true);
}

} // namespace veldrin::ui
