// Reading the import worksheet from its file.
#include "catalogue/item_import.h"

#include "platform/xls/xls_reader.h"

ItemImportResult ImportItemFile(const QString& path, const std::function<void(int, int)>& progress)
{
    XlsSheet sheet;
    try {
        sheet = ReadXlsFirstSheet(path);
    } catch (const XlsError& e) {
        ItemImportResult r;
        r.message = e.text();
        return r;
    }
    const int count = sheet.rowCount();
    if (progress)
        progress(0, count);
    return ImportItemRows(sheet.rows, [&](int row) {
        if (progress)
            progress(row, count);
    });
}
