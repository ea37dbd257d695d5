/*
 * A list view for one column of rows that all share one height, whose geometry comes from the row
 * count instead of a per-item layout. The vertical scroll bar counts rows, so its value is the top
 * row shown, while the horizontal one counts pixels over a width learned from the rows painted so
 * far. Row height and width are cached in rowHeight_ and width_, which reset() clears. The view
 * hooks run their bodies through runCallback, with a default value for those that return one.
 */
#include "platform/uniform_list.h"

#include <QAbstractItemDelegate>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <limits>

#include "platform/qt_callback.h"

namespace platform {

UniformListView::UniformListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  // Per-item vertical scrolling makes the scroll bar's value a row number, which topRow() relies
  // on.
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollMode(ScrollPerPixel);
}

int UniformListView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// The height is the font's height plus 2, or the delegate's hint for row 0 when taller; for
// example a 13-pixel font gives 15, and a hint of 18 gives 18. It is cached until reset() and
// never below 1, so the divisions by it elsewhere are never by zero.
int UniformListView::rowHeight() const {
  if (rowHeight_ <= 0) {
    int h = fontMetrics().height() + 2;
    if (rows() > 0 && itemDelegate()) {
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      h = std::max(h, itemDelegate()->sizeHint(option, model()->index(0, modelColumn(), rootIndex())).height());
    }
    rowHeight_ = std::max(1, h);
  }
  return rowHeight_;
}

// The widest row measured so far, never narrower than the viewport.
int UniformListView::contentWidth() const { return std::max(width_, viewport()->width()); }

// The scroll value clamped into 0 .. rows - 1; an empty list gives 0.
int UniformListView::topRow() const { return std::clamp(verticalScrollBar()->value(), 0, std::max(0, rows() - 1)); }

// Whole rows that fit, at least 1; for example a 100-pixel viewport with 15-pixel rows gives 6.
int UniformListView::rowsShown() const { return std::max(1, viewport()->height() / rowHeight()); }

// Clearing the caches makes the next call measure the row height and width again against the new
// model; both bars then go back to the start.
void UniformListView::reset() {
  runCallback([&] {
    rowHeight_ = 0;
    width_ = 0;
    QListView::reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
  });
}

QRect UniformListView::visualRect(const QModelIndex& index) const {
  return runCallback(QRect(), [&]() -> QRect {
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= rows()) return {};
    // The offset is taken from the top row in 64 bits; for example row 10 with top row 4 and
    // 15-pixel rows gives y = 90.
    const qint64 y = qint64(index.row() - topRow()) * rowHeight();
    // Far rows stand beyond the viewport, never wrapped around.
    const int yy = int(std::clamp<qint64>(y, -(qint64(1) << 30), qint64(1) << 30));
    return QRect(-horizontalScrollBar()->value(), yy, contentWidth(), rowHeight());
  });
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
  return runCallback(QModelIndex(), [&]() -> QModelIndex {
    // Points above the list or right of its content width hit nothing; otherwise the row is the
    // top row plus y / height, so y = 40 with 15-pixel rows and top row 4 gives row 6.
    if (point.y() < 0 || point.x() + horizontalScrollBar()->value() >= contentWidth()) return {};
    const qint64 row = qint64(topRow()) + point.y() / rowHeight();
    if (row >= rows()) return {};
    return model()->index(int(row), modelColumn(), rootIndex());
  });
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  runCallback([&] {
    if (!index.isValid() || index.row() >= rows()) return;
    // The scroll range follows the count even before a layout was asked.
    if (verticalScrollBar()->maximum() != std::max(0, rows() - rowsShown())) updateGeometries();
    const int row = index.row();
    const int shown = rowsShown();
    int top = topRow();
    // Each hint gives a new top row; for EnsureVisible with top row 4, 6 rows shown and row 12,
    // the top becomes 7, which makes row 12 the last one shown.
    switch (hint) {
      case PositionAtTop:
        top = row;
        break;
      case PositionAtBottom:
        top = row - shown + 1;
        break;
      case PositionAtCenter:
        top = row - shown / 2;
        break;
      case EnsureVisible:
        if (row < top)
          top = row;
        else if (row >= top + shown)
          top = row - shown + 1;
        break;
    }
    // Only negative tops are raised here; the scroll bar keeps the value within its own maximum.
    verticalScrollBar()->setValue(std::max(0, top));
  });
}

void UniformListView::doItemsLayout() {
  runCallback([&] {
    // Nothing is laid out row by row: the geometry follows from the count.
    QAbstractItemView::doItemsLayout();
  });
}

void UniformListView::updateGeometries() {
  runCallback([&] {
    const int count = rows();
    const int shown = rowsShown();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The maximum is count - shown, so the last page fills the viewport: 50 rows with 6 shown give
    // 0 .. 44.
    verticalScrollBar()->setRange(0, std::max(0, count - shown));
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // This range uses the width known now; paintEvent widens it as wider rows are drawn.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    QAbstractItemView::updateGeometries();
  });
}

int UniformListView::horizontalOffset() const {
  return runCallback(int(), [&]() -> int { return horizontalScrollBar()->value(); });
}

int UniformListView::verticalOffset() const {
  return runCallback(int(), [&]() -> int {
    // The pixel offset is the top row times the row height, capped at the largest int.
    return int(std::min<qint64>(qint64(topRow()) * rowHeight(), std::numeric_limits<int>::max()));
  });
}

// The deltas are ignored: every rectangle is computed from the scroll values, so the whole
// viewport is repainted.
void UniformListView::scrollContentsBy(int, int) {
  runCallback([&] { viewport()->update(); });
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  return runCallback(QModelIndex(), [&]() -> QModelIndex {
    const int count = rows();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    // With no current row, -1 makes MoveDown give 0, MoveUp give 0 and MovePageDown give the last
    // row of the first page.
    int row = current.isValid() ? current.row() : -1;
    switch (action) {
      case MoveUp:
      case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
      case MoveDown:
      case MoveNext:
        row = row + 1;
        break;
      case MovePageUp:
        row = row - rowsShown();
        break;
      case MovePageDown:
        row = row < 0 ? rowsShown() - 1 : row + rowsShown();
        break;
      case MoveHome:
        row = 0;
        break;
      case MoveEnd:
        row = count - 1;
        break;
      case MoveLeft:
      case MoveRight:
        // A single column has nowhere to go sideways, so the current row stays.
        return current;
    }
    // For example, MovePageUp from row 3 with 6 rows shown gives -3, clamped to row 0.
    return model()->index(std::clamp(row, 0, count - 1), modelColumn(), rootIndex());
  });
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  runCallback([&] {
    if (!selectionModel() || rows() == 0) return;
    const QRect r = rect.normalized();
    const int top = topRow();
    // The rectangle's pixel rows become list rows relative to the top row, clamped into the list.
    const int first = std::clamp(top + r.top() / rowHeight(), 0, rows() - 1);
    const int last = std::clamp(top + r.bottom() / rowHeight(), 0, rows() - 1);
    const QItemSelection selection(model()->index(first, modelColumn(), rootIndex()),
                                   model()->index(last, modelColumn(), rootIndex()));
    selectionModel()->select(selection, command);
  });
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
  return runCallback(QRegion(), [&]() -> QRegion {
    QRegion region;
    const int top = topRow();
    // One past the rows that fit covers a part-shown last row; clipping each range to the rows on
    // screen keeps visualRect from being asked for far rows.
    const int bottom = top + rowsShown() + 1;
    for (const QItemSelectionRange& range : selection) {
      if (range.parent() != rootIndex()) continue;
      const int first = std::max(range.top(), top);
      const int last = std::min(range.bottom(), bottom);
      if (first > last) continue;
      const QRect a = visualRect(model()->index(first, modelColumn(), rootIndex()));
      const QRect b = visualRect(model()->index(last, modelColumn(), rootIndex()));
      region += a.united(b);
    }
    return region;
  });
}

void UniformListView::paintEvent(QPaintEvent* event) {
  runCallback([&] {
    QPainter painter(viewport());
    const int count = rows();
    if (count == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int top = topRow();
    // The rows that fit plus one for a part-shown row, capped at the last row.
    const int last = std::min(count - 1, top + viewport()->height() / rowHeight() + 1);
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() || viewport()->hasFocus();
    int widest = width_;
    for (int row = top; row <= last; ++row) {
      const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
      // The rows drawn tell how wide the list is.
      QStyleOptionViewItem measure = option;
      // Each row drawn is measured, and its rectangle spans the widest row so far or the viewport.
      widest = std::max(widest, itemDelegate()->sizeHint(measure, index).width());
      QStyleOptionViewItem o = option;
      o.rect = visualRect(index);
      o.rect.setWidth(std::max(widest, viewport()->width()));
      // Rows outside the area to repaint are still measured but not drawn.
      if (!o.rect.intersects(event->rect())) continue;
      if (selectionModel() && selectionModel()->isSelected(index)) o.state |= QStyle::State_Selected;
      if (focus && index == current) o.state |= QStyle::State_HasFocus;
      if (!isEnabled()) o.state &= ~QStyle::State_Enabled;
      itemDelegate()->paint(&painter, o, index);
    }
    // The width only grows; the horizontal range follows it once the rows are drawn.
    if (widest > width_) {
      width_ = widest;
      horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    }
  });
}

}  // namespace platform
