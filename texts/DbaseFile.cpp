/*
 * Reads a dBase table from a file kept open read-only. Open opens it, and ReadHeader parses the
 * 32-byte file header and the 32-byte field descriptors into each field's offset and width and a
 * row count. Record seeks to one row's bytes on each call, and IsDeleted and Cell take the flag or
 * a trimmed field from those bytes, so nothing past the header is held in memory.
 */
#include "DbaseFile.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kFileHeaderBytes = 32;
constexpr qint64 kFieldHeaderBytes = 32;
constexpr char kHeaderEnd = 0x0D;

unsigned Byte(const QByteArray& data, qsizetype at) {
  return static_cast<unsigned char>(data.at(at));
}

// The cell as shapelib gives it: up to the first NUL, without the spaces
// that pad it or lead it.
QByteArray Trimmed(QByteArray cell) {
  const qsizetype nul = cell.indexOf('\0');
  if (nul >= 0) cell.truncate(nul);
  qsizetype begin = 0;
  while (begin < cell.size() && cell.at(begin) == ' ') ++begin;
  qsizetype end = cell.size();
  while (end > begin && cell.at(end - 1) == ' ') --end;
  return cell.mid(begin, end - begin);
}

}  // namespace

std::unique_ptr<DbaseFile> DbaseFile::Open(const QString& path) {
  std::unique_ptr<DbaseFile> table(new DbaseFile);
  table->file_.setFileName(path);
  if (!table->file_.open(QIODevice::ReadOnly) || !table->ReadHeader()) return nullptr;
  return table;
}

bool DbaseFile::ReadHeader() {
  const QByteArray head = file_.read(kFileHeaderBytes);
  if (head.size() < kFileHeaderBytes) return false;
  // Bytes 4 to 7 are the claimed row count, least significant first; bytes 8-9 and 10-11 follow as
  // the header and record lengths, also little-endian.
  const quint32 claimedRows =
      Byte(head, 4) | Byte(head, 5) << 8 | Byte(head, 6) << 16 | static_cast<quint32>(Byte(head, 7)) << 24;
  headerLength_ = Byte(head, 8) | Byte(head, 9) << 8;
  recordLength_ = Byte(head, 10) | Byte(head, 11) << 8;
  // A zero record length would divide by zero in the row count, and a header shorter than 32 bytes
  // would make the descriptor read negative.
  if (headerLength_ < kFileHeaderBytes || recordLength_ == 0) return false;

  const QByteArray descriptors = file_.read(headerLength_ - kFileHeaderBytes);
  if (descriptors.size() < headerLength_ - kFileHeaderBytes) return false;
  int offset = 1;  // the deleted flag comes first
  for (qsizetype at = 0; at + kFieldHeaderBytes <= descriptors.size(); at += kFieldHeaderBytes) {
    // A 0x0D byte ends the descriptors before the header's claimed end; the loop also stops when
    // fewer than 32 bytes remain.
    if (descriptors.at(at) == kHeaderEnd) break;
    const QByteArray name = descriptors.mid(at, 11);
    const qsizetype nul = name.indexOf('\0');
    const char type = descriptors.at(at + 11);
    // Numbers keep their decimals in the second byte; any other field
    // takes it as the high byte of a width above 255.
    const int width = (type == 'N' || type == 'F')
                          ? static_cast<int>(Byte(descriptors, at + 16))
                          : static_cast<int>(Byte(descriptors, at + 16) | Byte(descriptors, at + 17) << 8);
    // A field reaching past the record refuses the whole table, so Cell never slices beyond a
    // record: with a record length of 11, a field at offset 1 of width 11 fails.
    if (offset + width > recordLength_) return false;
    names_.append(QString::fromLatin1(nul >= 0 ? name.left(nul) : name).trimmed());
    fields_.append(Field{offset, width});
    offset += width;
  }

  const qint64 body = file_.size() - headerLength_;
  // The smallest of the claimed rows, the whole records the body holds, and int's maximum: a claim
  // of 100 rows with a 500-byte body of 20-byte records gives 25.
  rowCount_ = body > 0 ? static_cast<int>(std::min<qint64>(
                             {static_cast<qint64>(claimedRows), body / recordLength_,
                              std::numeric_limits<int>::max()}))
                       : 0;
  return true;
}

std::optional<QByteArray> DbaseFile::Record(int row) const {
  if (row < 0 || row >= rowCount_) return std::nullopt;
  // The product is taken in qint64, since recordLength_ is qint64.
  if (!file_.seek(headerLength_ + row * recordLength_)) return std::nullopt;
  QByteArray record = file_.read(recordLength_);
  if (record.size() < recordLength_) return std::nullopt;
  return record;
}

bool DbaseFile::IsDeleted(int row) const {
  const std::optional<QByteArray> record = Record(row);
  // A row that cannot be read counts as not deleted.
  return record.has_value() && record->at(0) == '*';
}

std::optional<QByteArray> DbaseFile::Cell(int row, int field) const {
  if (field < 0 || field >= fields_.size()) return std::nullopt;
  const std::optional<QByteArray> record = Record(row);
  if (!record.has_value()) return std::nullopt;
  return Trimmed(record->mid(fields_[field].offset, fields_[field].width));
}
