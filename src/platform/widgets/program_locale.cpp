// The program's locale.
#include "platform/widgets/program_locale.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {
// The columns of Qt's file model.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

// Qt's file model as the dialog shows it, with the texts that it writes in the system's locale redone.
class ProgramLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(file))
                return locale.formattedDataSize(files->size(file));
            break;
        case TypeColumn:
            if (files->fileInfo(file).isRoot())
                return QStringLiteral("驱动器");
            if (files->isDir(file))
                return QStringLiteral("文件夹");
            break; // the file types' names follow the default locale already
        case DateColumn:
            // The program's short date and time forms, not the locale's 2026/12/27.
            return locale.toString(files->lastModified(file), QStringLiteral("yyyy-MM-dd H:mm:ss"));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

void UseProgramLocale()
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
}

void ShowFilesInProgramLocale(QFileDialog* dialog)
{
    dialog->setProxyModel(new ProgramLocaleFiles(dialog));
}
