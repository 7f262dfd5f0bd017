// Reading the import worksheet from its file.
#include "catalogue/item_import.h"

ItemImportResult ImportItemFile(const QString& path, const std::function<void(int, int)>& progress)
{
    Q_UNUSED(path);
    Q_UNUSED(progress);
    ItemImportResult r;
    r.message = QStringLiteral("无法读取Excel文件");
    return r;
}
