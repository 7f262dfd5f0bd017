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
    // The import reads the columns from 项目名称 to 拼音检索码.
    return ImportItemRows(sheet.rows(11), [&](int row) {
        if (progress)
            progress(row, count);
    });
}
