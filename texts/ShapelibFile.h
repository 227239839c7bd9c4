// A dBase table read through shapelib.
#pragma once

#include <shapefil.h>

#include "TableFile.h"

class ShapelibFile final : public TableFile {
 public:
  // nullptr when the file is missing or not a dBase table.
  static std::unique_ptr<ShapelibFile> Open(const QString& path);
  ~ShapelibFile() override;
  ShapelibFile(const ShapelibFile&) = delete;
  ShapelibFile& operator=(const ShapelibFile&) = delete;

  QStringList FieldNames() const override { return fields_; }
  int RowCount() const override { return rowCount_; }
  bool IsDeleted(int row) const override;
  std::optional<QByteArray> Cell(int row, int field) const override;

 private:
  explicit ShapelibFile(DBFHandle handle) : handle_(handle) {}

  DBFHandle handle_;
  QStringList fields_;
  int rowCount_ = 0;
};
