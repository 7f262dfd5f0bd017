// Reading the card-number workbook from its file.
#include "wine/wine_records.h"

#include "platform/xls/xls_reader.h"

CardImportResult ImportWineCardFile(const QString& path, const std::function<void(int, int)>& progress)
{
    XlsSheet sheet;
    try {
        sheet = ReadXlsFirstSheet(path);
    } catch (const XlsError& e) {
        CardImportResult r;
        r.message = e.text();
        return r;
    }
    const int count = sheet.rowCount();
    if (progress)
        progress(0, count);
    // The import reads the number and its remark.
    return ImportWineCardRows(sheet.rows(2), [&](int row) {
        if (progress)
            progress(row, count);
    });
}
