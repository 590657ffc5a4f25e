// SPDX-License-Identifier: MIT

#pragma once

#include <QLayout>
#include <QList>

namespace veldrin::ui {

// Lays widgets out as columns side by side while the width allows and wraps the later ones under
// the earlier ones when it does not: three columns on a wide window, two and one on a narrow one,
// one above the other on a very narrow one. Each grid column is as wide as its widest widget and
// shares what width is left over; each row is as tall as its tallest widget.
class ColumnFlowLayout final : public QLayout {
public:
    explicit ColumnFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing);
    ~ColumnFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // How many grid columns a width holds.
    int columnsFor(int width) const;

private:
    // Places the items into rect (when place is set) and returns the height used.
    int arrange(const QRect& rect, bool place) const;
    QList<int> columnWidths(int columns) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
};

} // namespace veldrin::ui
