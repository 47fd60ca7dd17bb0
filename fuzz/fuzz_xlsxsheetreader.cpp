// Feeds arbitrary bytes, as a camera list chosen by the operator may hold
// them, to the workbook reader and the camera import: no crash, no read
// outside the buffers, memory bounded by the caps, and a refused file leaves
// nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>
#include <QByteArray>

#include "sources/cameraworkbookimport.h"
#include "sources/xlsxsheetreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    XlsxSheetReader::Limits limits = CameraWorkbookImport::limits();
    limits.maxPartBytes = 4 * 1024 * 1024;
    XlsxSheetReader::Sheet sheet;
    QString error;
    if (!XlsxSheetReader::read(&buffer, &sheet, &error, limits)) {
        if (error.isEmpty() || !sheet.cells.isEmpty())
            std::abort();
        return 0;
    }
    if (sheet.cells.size() > limits.keepRowsWithCells * limits.keepColumns
        || sheet.rowsWithCells.size() > limits.keepRowsWithCells || sheet.shownText.size() > sheet.cells.size())
        std::abort();
    const CameraWorkbookImport::Result result = CameraWorkbookImport::importSheet(sheet);
    if (result.records.size() > CameraWorkbookImport::kMaxCameras)
        std::abort();
    return 0;
}
