#include "platform/data_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/database.h"
#include "platform/form.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace platform {

namespace {
// The grid whose read failure's box is waiting to open (none once it opened
// or the grid went).
QPointer<const QObject>& readErrorPending() {
  static QPointer<const QObject> pending;
  return pending;
}
}  // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs) {
  beginResetModel();
  if (rs_) disconnect(rs_, nullptr, this, nullptr);
  rs_ = rs;
  if (rs_) {
    connect(rs_, &Recordset::reset, this, callback([this] {
              beginResetModel();
              resync();
              endResetModel();
            }));
    connect(rs_, &Recordset::rowChanged, this, callback([this](int row) {
              if (row >= 0 && row < rows_) emit dataChanged(index(row, 0), index(row, columns_ - 1));
            }));
  }
  resync();
  endResetModel();
}

void RecordsetModel::resync() {
  failed_ = false;
  rows_ = 0;
  columns_ = 0;
  if (!rs_ || !rs_->isOpen()) return;
  // The list of a window that has not been shown yet is read as the window
  // loads: rows that cannot be read keep the window from opening, and its
  // refusal is the one box (Form::loadStep). The rows shown first are read
  // now too, not at the first painting.
  if (Form* f = formOf(qobject_cast<QWidget*>(parent())); f && !f->wasShown() && !f->isUnloaded()) {
    int rows = 0, columns = 0;
    const bool lu = f->loadStep([&] {
      rows = rs_->recordCount();
      columns = int(rs_->fieldNames().size());
      for (int r = 0; r < std::min(rows, DataGrid::kRowsMeasured); ++r) rs_->valueAt(r, 0);
    });
    if (!lu) {
      failed_ = true;
      return;
    }
    rows_ = rows;
    columns_ = columns;
    return;
  }
  try {
    rows_ = rs_->recordCount();
    columns_ = int(rs_->fieldNames().size());
  } catch (const std::exception& e) {
    // The rows cannot be counted (another copy holds the file): the list
    // shows none, the clerk is told once.
    rows_ = 0;
    reportFailure(describe(e));
  }
}

void RecordsetModel::reportFailure(const QString& text) const {
  // A failure stops the list asking until its recordset is read again
  // (reopened, requeried): each cell would fail the same, after the
  // engine's busy wait. One failure read again by another grid before the
  // box opens (a list bound twice as its window loads) is still one
  // failure: one box. The box opens after the painting, never inside it.
  if (failed_) return;
  failed_ = true;
  if (readErrorPending()) return;
  readErrorPending() = this;
  QTimer::singleShot(0, this, callback([this, text] {
                       readErrorPending() = nullptr;
                       // A grid of a window that could not load: the window's refusal to open
                       // is the one box.
                       if (Form* f = formOf(qobject_cast<QWidget*>(parent()));
                           f && (f->loadFailed() || f->isUnloaded()))
                         return;
                       if (!platform::reportFailure(text)) MsgBox(text, Buttons::Ok, failureIcon(text), QString());
                     }));
}

void RecordsetModel::setCaption(int column, const QString& caption) {
  captions_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordsetModel::setColumnFormat(int column, const QString& picture) { formats_[column] = picture; }

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  return runCallback(int(), [&]() -> int { return parent.isValid() ? 0 : rows_; });
}
int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return runCallback(int(), [&]() -> int { return parent.isValid() ? 0 : columns_; });
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  return runCallback(QVariant(), [&]() -> QVariant {
    if (role != Qt::DisplayRole || !rs_ || !index.isValid()) return {};
    // Rows that could not be read are not asked for again; those a rollback
    // could not read again were already reported by the operation that rolled
    // back.
    if (failed_ || rs_->readFailed()) return {};
    QVariant v;
    try {
      v = rs_->valueAt(index.row(), index.column());
    } catch (const std::exception& e) {
      // A row that cannot be read (a damaged page, a lock) shows empty.
      reportFailure(describe(e));
      return {};
    }
    if (vb::isNull(v)) return QString();
    if (v.typeId() == QMetaType::QDate) return vb::FormatDate(v.toDate());
    if (formats_.contains(index.column()) &&
        (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong))
      return vb::Format(v.toDouble(), formats_.value(index.column()));
    if (v.typeId() == QMetaType::Double) return vb::CStr(v.toDouble());
    // A cell is one line: a text typed over several shows its lines side by side.
    QString text = v.toString();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
      text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
  });
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return runCallback(QVariant(), [&]() -> QVariant {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    if (captions_.contains(section)) return captions_.value(section);
    if (rs_ && section < rs_->fieldNames().size()) return rs_->fieldNames().at(section);
    return {};
  });
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new RecordsetModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  // Tab goes on to the next control, not to the next cell.
  setTabKeyNavigation(false);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setSectionsClickable(true);
  connect(this, &DataGrid::rowColChange, this, callback([this] { ++emissions_; }));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          callback([this](int section) { emit headClick(columnField(section)); }));
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          callback([this](const QModelIndex& current, const QModelIndex&) {
            if (syncing_ || !current.isValid()) return;
            Recordset* rs = dataSource();
            if (!rs || !rs->isOpen()) return;
            if (rs->absolutePosition() != current.row() + 1) {
              // The move may write a pending edit and fail: the grid follows again after it.
              const QScopedValueRollback<bool> syncing(syncing_, true);
              rs->setAbsolutePosition(current.row() + 1);
            }
            emit rowColChange();
          }));
  connect(model_, &QAbstractItemModel::modelReset, this, callback([this] {
            fitColumns();
            Recordset* rs = dataSource();
            if (rs && rs->isOpen() && !model_->failed()) followRecordset(rs->absolutePosition() - 1);
          }));
}

void DataGrid::setDataSource(Recordset* rs) {
  if (Recordset* old = dataSource()) disconnect(old, nullptr, this, nullptr);
  model_->setRecordset(rs);
  if (rs) connect(rs, &Recordset::currentChanged, this, callback([this](int row) { followRecordset(row); }));
}

Recordset* DataGrid::dataSource() const { return model_->recordset(); }

void DataGrid::refresh() { model_->setRecordset(dataSource()); }

void DataGrid::followRecordset(int row) {
  if (syncing_) return;
  syncing_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    QModelIndex idx = model_->index(row, 0);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
  } else {
    selectionModel()->clearSelection();
  }
  syncing_ = false;
  emit rowColChange();
}

void DataGrid::selectRow(int row) {
  QModelIndex idx = model_->index(row, 0);
  if (!idx.isValid()) return;
  selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::setColumnCaption(int column, const QString& caption) {
  model_->setCaption(column, caption);
  fitColumn(column);
}
void DataGrid::setColumnWidthTwips(int column, int twips) { setColumnWidth(column, twipsToPixels(twips)); }
void DataGrid::setColumnVisible(int column, bool visible) {
  setColumnHidden(column, !visible);
  if (visible)
    fitColumn(column);
  else
    fillLastColumn();
}

int DataGrid::neededWidth(int column) const {
  int width = horizontalHeader()->sectionSizeHint(column);
  // Only the rows the grid shows at once are measured: a list may hold many
  // thousands. A cell's text has its margins and the cell's grid line beside it.
  const int shown = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
  const int rows = std::min({model_->rowCount(), shown, kRowsMeasured});
  const QFontMetricsF fm(font());
  const int margins =
      2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
  for (int r = 0; r < rows; ++r)
    width = std::max(
        width,
        int(std::ceil(fm.horizontalAdvance(model_->data(model_->index(r, column), Qt::DisplayRole).toString()))) +
            margins);
  return width;
}

void DataGrid::fitColumns() {
  natural_.fill(0, model_->columnCount());
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!isColumnHidden(c)) setColumnWidth(c, natural_[c] = neededWidth(c));
  fillLastColumn();
}

void DataGrid::fitColumn(int column) {
  if (column < 0 || column >= model_->columnCount() || isColumnHidden(column)) return;
  natural_.resize(model_->columnCount());
  setColumnWidth(column, natural_[column] = neededWidth(column));
  fillLastColumn();
}

void DataGrid::fillLastColumn() {
  int others = 0, last = -1;
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (isColumnHidden(c)) continue;
    if (last >= 0) others += columnWidth(last);
    last = c;
  }
  if (last < 0) return;
  natural_.resize(model_->columnCount());
  if (natural_[last] == 0) natural_[last] = neededWidth(last);
  setColumnWidth(last, std::max(natural_[last], viewport()->width() - others));
}

void DataGrid::resizeEvent(QResizeEvent* event) {
  runCallback([&] {
    QTableView::resizeEvent(event);
    fillLastColumn();
  });
}
void DataGrid::setColumnFormat(int column, const QString& picture) { model_->setColumnFormat(column, picture); }

QString DataGrid::columnField(int column) const {
  Recordset* rs = dataSource();
  if (!rs || column < 0 || column >= rs->fieldNames().size()) return {};
  return rs->fieldNames().at(column);
}

int DataGrid::columnCount() const { return model_->columnCount(); }

void DataGrid::mousePressEvent(QMouseEvent* event) {
  runCallback([&] {
    const int avant = emissions_;
    QTableView::mousePressEvent(event);
    if (emissions_ == avant && indexAt(event->position().toPoint()).isValid()) emit rowColChange();
  });
}

namespace {
// The keys that move the current cell of a grid.
bool movesTheCell(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}
}  // namespace

void DataGrid::keyPressEvent(QKeyEvent* event) {
  runCallback([&] {
    const int avant = emissions_;
    QTableView::keyPressEvent(event);
    if (!movesTheCell(event->key())) return;
    // The key is the grid's, at the first or last row too.
    event->accept();
    if (emissions_ == avant && currentIndex().isValid()) emit rowColChange();
  });
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  return runCallback(QModelIndex(), [&]() -> QModelIndex {
    // The grid selects whole rows: Home and End go to the first and last row
    // and keep the column, where a table would go along the row.
    if ((action == MoveHome || action == MoveEnd) && model_->rowCount() > 0) {
      int column = currentIndex().column();
      if (column < 0 || isColumnHidden(column))
        column = QTableView::moveCursor(MoveHome, modifiers | Qt::ControlModifier).column();
      if (column >= 0) return model_->index(action == MoveHome ? 0 : model_->rowCount() - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
  });
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  runCallback([&] {
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid()) emit dblClick();
  });
}

bool sortRecordset(Recordset& rs, const QString& baseQuery, const QString& field, const QVariantList& params) {
  if (!rs.hasField(field) || !rs.connection()) return false;
  rs.open(baseQuery + QStringLiteral(" order by ") + field, *rs.connection(), params);
  return true;
}

}  // namespace platform
