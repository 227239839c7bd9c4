#include "ShapelibFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
// shapelib reports every failed read on the standard error. A damaged table is
// read as far as it goes or refused, and the caller says so to the user.
void IgnoreTableError(const char* /*message*/) {}
}  // namespace

std::unique_ptr<ShapelibFile> ShapelibFile::Open(const QString& path) {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = IgnoreTableError;
  DBFHandle handle = DBFOpenLL(QFile::encodeName(path).constData(), "rb", &hooks);
  if (handle == nullptr) return nullptr;
  std::unique_ptr<ShapelibFile> table(new ShapelibFile(handle));
  // A damaged header may claim more rows than the file holds: reading up to
  // that count would go on for hours. Only whole rows in the file count.
  const qint64 body = QFileInfo(path).size() - handle->nHeaderLength;
  const int recordLength = handle->nRecordLength;
  table->rowCount_ =
      body > 0 && recordLength > 0
          ? static_cast<int>(std::min<qint64>(std::max(0, DBFGetRecordCount(handle)), body / recordLength))
          : 0;
  const int count = DBFGetFieldCount(handle);
  for (int i = 0; i < count; ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(handle, i, name, nullptr, nullptr);
    table->fields_.append(QString::fromLatin1(name).trimmed());
  }
  return table;
}

ShapelibFile::~ShapelibFile() {
  DBFClose(handle_);
}

bool ShapelibFile::IsDeleted(int row) const {
  return DBFIsRecordDeleted(handle_, row) != 0;
}

std::optional<QByteArray> ShapelibFile::Cell(int row, int field) const {
  const char* raw = DBFReadStringAttribute(handle_, row, field);
  if (raw == nullptr) return std::nullopt;
  return QByteArray(raw);
}
