// A dBase III table read without shapelib, for builds where shapelib is not
// at hand (Debian ships it for Linux only). It reads what the dictionary
// needs: character fields, the deleted flag, a header that may lie about its
// row count; it refuses a header whose fields do not fit its records.
#pragma once

#include <QFile>

#include "TableFile.h"

class DbaseFile final : public TableFile {
 public:
  // nullptr when the file cannot be opened or is no dBase table.
  static std::unique_ptr<DbaseFile> Open(const QString& path);

  QStringList FieldNames() const override { return names_; }
  int RowCount() const override { return rowCount_; }
  bool IsDeleted(int row) const override;
  std::optional<QByteArray> Cell(int row, int field) const override;

 private:
  struct Field {
    int offset = 0;  // within the record, after the deleted flag
    int width = 0;
  };

  bool ReadHeader();
  std::optional<QByteArray> Record(int row) const;

  mutable QFile file_;
  QStringList names_;
  QList<Field> fields_;
  qint64 headerLength_ = 0;
  qint64 recordLength_ = 0;
  int rowCount_ = 0;
};
