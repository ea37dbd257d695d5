#pragma once
// A grid over a Recordset. The selected row of the grid and the current row of
// the recordset move together, both ways. Columns show the recordset's fields
// in query order under their names unless a caption is set by position.
//
// The keyboard, as on the old desktop: the arrows and the Page keys move the
// current row (left and right the current column), Home and End go to the
// first and last row; Tab and Shift+Tab leave the grid for the next and
// previous control. A key that moves the current cell has every effect of a
// click on a row: it raises rowColChange once, also when the row stays (the
// only row, the first or last one), so that a row chosen with the keyboard
// is chosen as a clicked one is.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace platform {

class Recordset;

// A grid tells the clerk that a row could not be read through the program's
// failure box (setFailureReport, qt_callback.h); without it, a plain box.

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordsetModel(QObject* parent = nullptr);
  void setRecordset(Recordset* rs);
  Recordset* recordset() const { return rs_; }
  // Whether its rows could not be read since the last reset: nobody asks
  // the recordset again, its failure was told once.
  bool failed() const { return failed_; }
  void setCaption(int column, const QString& caption);
  void clearCaptions() { captions_.clear(); }
  // Optional display picture of a column (amounts), and text of dates.
  void setColumnFormat(int column, const QString& picture);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QPointer<Recordset> rs_;
  QHash<int, QString> captions_;
  QHash<int, QString> formats_;
  int rows_ = 0;
  int columns_ = 0;
  mutable bool failed_ = false;  // a row could not be read since the last reset
  void resync();
  void reportFailure(const QString& text) const;
};

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);

  // Binds the grid to a recordset (nullptr unbinds); the grid follows its
  // reopenings and requeries.
  void setDataSource(Recordset* rs);
  Recordset* dataSource() const;
  // Re-reads the recordset (after it was reopened or changed elsewhere).
  void refresh();

  void setColumnCaption(int column, const QString& caption);
  void setColumnWidthTwips(int column, int twips);
  void setColumnVisible(int column, bool visible);
  void setColumnFormat(int column, const QString& picture);
  QString columnField(int column) const;  // the field name of a column
  int columnCount() const;
  RecordsetModel* recordsetModel() const { return model_; }

  // Selects a row (0-based) as a click would.
  void selectRow(int row);

  // Sizes each column to show its caption and the texts of its first rows
  // whole; the last visible column takes the room left beside them. Runs
  // whenever the grid re-reads its recordset or a caption changes.
  void fitColumns();
  static constexpr int kRowsMeasured = 50;

 signals:
  void rowColChange();                   // the selected row changed
  void dblClick();                       // double-click on a row
  void headClick(const QString& field);  // click on a column header: that column's field

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A click on a row raises rowColChange once, also on the row already
  // current (a grid opens on its first row, which the user then clicks).
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void followRecordset(int row);
  RecordsetModel* model_;
  bool syncing_ = false;
  int emissions_ = 0;  // rowColChange raised so far
  void fillLastColumn();
  void fitColumn(int column);
  int neededWidth(int column) const;
  QList<int> natural_;  // each column's width for its caption and texts
};

// Reopens a recordset on base + " order by " + field, when field is one of its
// fields (anything else is ignored and false returned).
bool sortRecordset(Recordset& rs, const QString& baseQuery, const QString& field, const QVariantList& params = {});

}  // namespace platform
