/*
 * Wraps a table opened by OpenTableFile with a map from key text to row. IndexBy must follow Open
 * for Cell to find anything, and Open or Close drops the map. Cell looks up the key's row, finds
 * the field by name without regard to case, and gives its bytes decoded as UTF-8.
 */
#include "DbfTable.h"

DbfTable::~DbfTable() {
  Close();
}

bool DbfTable::Open(const QString& path) {
  Close();
  file_ = OpenTableFile(path);
  return file_ != nullptr;
}

void DbfTable::Close() {
  file_.reset();
  rowOfKey_.clear();
}

// dBase field names are compared without regard to case.
int DbfTable::FieldIndex(const QString& field) const {
  const QStringList fields = FieldNames();
  for (int i = 0; i < fields.size(); ++i) {
    if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool DbfTable::IndexBy(const QString& keyField) {
  rowOfKey_.clear();
  if (file_ == nullptr) return false;
  const int keyIndex = FieldIndex(keyField);
  if (keyIndex < 0) return false;
  for (int row = 0; row < file_->RowCount(); ++row) {
    if (file_->IsDeleted(row)) continue;
    const std::optional<QByteArray> raw = file_->Cell(row, keyIndex);
    if (!raw.has_value()) break;  // the rest of the file cannot be read
    // Keys are stored trimmed, so Cell finds a row only by the trimmed key.
    const QString key = QString::fromUtf8(*raw).trimmed();
    // The first live row wins for a duplicate key, and an empty key is never indexed.
    if (!key.isEmpty() && !rowOfKey_.contains(key)) rowOfKey_.insert(key, row);
  }
  return true;
}

std::optional<QString> DbfTable::Cell(const QString& key, const QString& field) const {
  if (file_ == nullptr || field.isEmpty()) return std::nullopt;
  const auto row = rowOfKey_.constFind(key);
  const int fieldIndex = FieldIndex(field);
  if (row == rowOfKey_.constEnd() || fieldIndex < 0) return std::nullopt;
  const std::optional<QByteArray> raw = file_->Cell(*row, fieldIndex);
  if (!raw.has_value()) return std::nullopt;
  QString text = QString::fromUtf8(*raw);
  // A blank cell counts as absent; any other text is returned as decoded, untrimmed.
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}
