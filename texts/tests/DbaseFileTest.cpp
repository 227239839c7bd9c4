// The dBase reader of the Windows build against shapelib, the reader of the
// Linux build: the real dictionary and damaged copies of it must read the
// same through both (refused by both, or the same fields, rows, deleted
// flags and cells).
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "DbaseFile.h"
#include "ShapelibFile.h"

namespace {

// Reads the dictionary table that ships with the build. It returns an empty array when the file
// cannot be opened, and the size check in the data function then reports the table as missing.
QByteArray Dictionary() {
  QFile file(QStringLiteral(DICTIONARY_FOLDER "/DizionarioVnt.dbf"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the unsigned little-endian 16-bit value at byte offset at, the way dBase header fields are
// stored. For example, bytes 0x21 0x01 give 0x0121, which is 289. The caller must keep at + 1
// inside data.
int Number16(const QByteArray& data, int at) {
  return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

// Writes the value low byte first, keeping only its low 16 bits. For example, 20 becomes the bytes
// 0x14 0x00.
void SetNumber16(QByteArray& data, int at, int value) {
  data[at] = static_cast<char>(value & 0xFF);
  data[at + 1] = static_cast<char>(value >> 8);
}

// Where the first cell of a row starts.
int RowStart(const QByteArray& data, int row) {
  // Bytes 8..9 hold the header length and bytes 10..11 the record length. With a 289-byte header
  // and 50-byte rows, row 2 starts at 289 + 2 * 50 = 389. The byte at that offset is the one the
  // deleted-row case sets to '*', and the cells follow it.
  return Number16(data, 8) + row * Number16(data, 10);
}

// Renders everything a reader exposes as one string, so that two readers can be compared with a
// single QCOMPARE. Cells are written in hex, so spaces and NULs stay visible, and a nullopt cell
// is shown as '-'.
QString Describe(const TableFile* table) {
  if (table == nullptr) return QStringLiteral("refused");
  QStringList lines{table->FieldNames().join(QLatin1Char('|')),
                    QString::number(table->RowCount())};
  for (int row = 0; row < table->RowCount(); ++row) {
    QStringList cells{table->IsDeleted(row) ? QStringLiteral("*") : QStringLiteral(" ")};
    for (int field = 0; field < table->FieldNames().size(); ++field) {
      const std::optional<QByteArray> cell = table->Cell(row, field);
      cells << (cell ? QString::fromUtf8(cell->toHex()) : QStringLiteral("-"));
    }
    lines << cells.join(QLatin1Char('|'));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class DbaseFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case is a copy of the dictionary bytes with one change applied. The lambdas that capture
  // recordLength do so by reference, which holds because they all run inside this function.
  void readsAsShapelibDoes_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray table = Dictionary();
    QVERIFY2(table.size() > 1000, "the build's dictionary table is missing");
    const int recordLength = Number16(table, 10);
    using Change = std::function<void(QByteArray&)>;
    const std::vector<std::pair<const char*, Change>> cases = {
        {"as written", [](QByteArray&) {}},
        {"cut in a row", [&](QByteArray& d) { d.chop(recordLength / 2 + 1); }},
        {"cut in the header", [](QByteArray& d) { d.truncate(40); }},
        {"empty file", [](QByteArray& d) { d.clear(); }},
        {"rows claimed beyond the file",
         [](QByteArray& d) { d[4] = d[5] = d[6] = d[7] = static_cast<char>(0xFF); }},
        {"fewer rows claimed than held", [](QByteArray& d) { d[4] = 3, d[5] = d[6] = d[7] = 0; }},
        {"no record length", [](QByteArray& d) { SetNumber16(d, 10, 0); }},
        {"fields wider than the record", [](QByteArray& d) { SetNumber16(d, 10, 20); }},
        {"header shorter than its first part", [](QByteArray& d) { SetNumber16(d, 8, 31); }},
        {"deleted row", [](QByteArray& d) { d[RowStart(d, 2)] = '*'; }},
        {"cell with spaces and a NUL",
         [](QByteArray& d) {
           const int at = RowStart(d, 1) + 1;
           d.replace(at, 6, QByteArray("  a\0b ", 6));
         }},
    };
    // The case name becomes the row name, so a failing comparison names the damage that caused it.
    for (const auto& [name, change] : cases) {
      QByteArray bytes = table;
      change(bytes);
      QTest::newRow(name) << bytes;
    }
  }

  void readsAsShapelibDoes() {
    QFETCH(QByteArray, bytes);
    // Both readers open the same file, which is written into a temporary folder that is removed
    // when folder goes out of scope.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.dbf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // A file that is refused is described as "refused", so both readers must refuse it, or both
    // must read it identically.
    QCOMPARE(Describe(DbaseFile::Open(path).get()), Describe(ShapelibFile::Open(path).get()));
  }
};

QTEST_MAIN(DbaseFileTest)
#include "DbaseFileTest.moc"
