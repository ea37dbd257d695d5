#include "platform/data_grid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "platform/database.h"
#include "platform/form.h"
#include "platform/vb_values.h"

namespace platform {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs) {
  beginResetModel();
  if (rs_) disconnect(rs_, nullptr, this, nullptr);
  rs_ = rs;
  if (rs_) {
    connect(rs_, &Recordset::reset, this, [this] {
      beginResetModel();
      resync();
      endResetModel();
    });
    connect(rs_, &Recordset::rowChanged, this, [this](int row) {
      if (row >= 0 && row < rows_) emit dataChanged(index(row, 0), index(row, columns_ - 1));
    });
  }
  resync();
  endResetModel();
}

void RecordsetModel::resync() {
  if (rs_ && rs_->isOpen()) {
    rows_ = rs_->recordCount();
    columns_ = int(rs_->fieldNames().size());
  } else {
    rows_ = 0;
    columns_ = 0;
  }
}

void RecordsetModel::setCaption(int column, const QString& caption) {
  captions_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordsetModel::setColumnFormat(int column, const QString& picture) { formats_[column] = picture; }

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int RecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !rs_ || !index.isValid()) return {};
  QVariant v = rs_->valueAt(index.row(), index.column());
  if (vb::isNull(v)) return QString();
  if (v.typeId() == QMetaType::QDate) return vb::FormatDate(v.toDate());
  if (formats_.contains(index.column()) && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                            v.typeId() == QMetaType::LongLong))
    return vb::Format(v.toDouble(), formats_.value(index.column()));
  if (v.typeId() == QMetaType::Double) return vb::CStr(v.toDouble());
  return v.toString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  if (captions_.contains(section)) return captions_.value(section);
  if (rs_ && section < rs_->fieldNames().size()) return rs_->fieldNames().at(section);
  return {};
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new RecordsetModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit headClick(columnField(section)); });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (syncing_ || !current.isValid()) return;
            Recordset* rs = dataSource();
            if (!rs || !rs->isOpen()) return;
            if (rs->absolutePosition() != current.row() + 1) {
              syncing_ = true;
              rs->setAbsolutePosition(current.row() + 1);
              syncing_ = false;
            }
            emit rowColChange();
          });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    Recordset* rs = dataSource();
    if (rs && rs->isOpen()) followRecordset(rs->absolutePosition() - 1);
  });
}

void DataGrid::setDataSource(Recordset* rs) {
  if (Recordset* old = dataSource()) disconnect(old, nullptr, this, nullptr);
  model_->setRecordset(rs);
  if (rs) connect(rs, &Recordset::currentChanged, this, &DataGrid::followRecordset);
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

void DataGrid::setColumnCaption(int column, const QString& caption) { model_->setCaption(column, caption); }
void DataGrid::setColumnWidthTwips(int column, int twips) { setColumnWidth(column, twipsToPixels(twips)); }
void DataGrid::setColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
void DataGrid::setColumnFormat(int column, const QString& picture) { model_->setColumnFormat(column, picture); }

QString DataGrid::columnField(int column) const {
  Recordset* rs = dataSource();
  if (!rs || column < 0 || column >= rs->fieldNames().size()) return {};
  return rs->fieldNames().at(column);
}

int DataGrid::columnCount() const { return model_->columnCount(); }

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (indexAt(event->position().toPoint()).isValid()) emit dblClick();
}

bool sortRecordset(Recordset& rs, const QString& baseQuery, const QString& field, const QVariantList& params) {
  if (!rs.hasField(field) || !rs.connection()) return false;
  rs.open(baseQuery + QStringLiteral(" order by ") + field, *rs.connection(), params);
  return true;
}

}  // namespace platform
