// One dBase table opened for reading, cell by cell. DbfTable reads through
// this; OpenTableFile picks the reader the build has (shapelib where it is
// installed, DbaseFile where it is not, as in the Windows build).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TableFile {
 public:
  virtual ~TableFile() = default;

  virtual QStringList FieldNames() const = 0;
  // The rows the file really holds: a damaged header may claim more.
  virtual int RowCount() const = 0;
  virtual bool IsDeleted(int row) const = 0;
  // The cell's bytes up to its first NUL, spaces around them taken off;
  // nullopt when the row cannot be read.
  virtual std::optional<QByteArray> Cell(int row, int field) const = 0;
};

// nullptr when the file is missing or not a dBase table.
std::unique_ptr<TableFile> OpenTableFile(const QString& path);
