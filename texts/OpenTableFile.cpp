/*
 * Chooses the table reader when the program is built: ShapelibFile when MV_HAVE_SHAPELIB is
 * defined, otherwise DbaseFile.
 */
#include "TableFile.h"

#ifdef MV_HAVE_SHAPELIB
#include "ShapelibFile.h"
#else
#include "DbaseFile.h"
#endif

std::unique_ptr<TableFile> OpenTableFile(const QString& path) {
#ifdef MV_HAVE_SHAPELIB
  return ShapelibFile::Open(path);
#else
  return DbaseFile::Open(path);
#endif
}
