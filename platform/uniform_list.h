#pragma once
// A list of rows of one height over a model of any length.
//
// Promises: a QListView whose rows all take the height of the first and
// whose layout keeps nothing per row: it scrolls by rows, draws and measures
// only the rows on screen (their texts are asked of the model then), so a
// list of millions of rows costs no more memory than one of ten. Clicks,
// arrows, Page keys, Home/End, selection and tooltips work as in a list
// view; typing a letter does not search the rows (that would read them all).
#include <QListView>

namespace platform {

class UniformListView : public QListView {
  Q_OBJECT
 public:
  explicit UniformListView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void keyboardSearch(const QString&) override {}
  void reset() override;

  // The first row shown and how many rows the view shows whole.
  int topRow() const;
  int rowsShown() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int rows() const;
  int rowHeight() const;
  int contentWidth() const;

  mutable int rowHeight_ = 0;  // measured on the first row
  mutable int width_ = 0;      // the widest row drawn so far
};

}  // namespace platform
