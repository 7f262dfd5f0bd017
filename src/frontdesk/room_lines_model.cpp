// The line grid of consumption entry.
#include "frontdesk/room_lines_model.h"

#include <QColor>

#include "core/data_module.h"
#include "core/db.h"
#include "core/money.h"
#include "core/routines.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/prompts.h"

namespace {

// Presents one room's rows of ftxhmxlsb as a table and writes edits straight back. reopen() copies
// the rows into m_rows, and data() formats from that copy. setData() stores a change first and
// updates the copy afterwards, so a refusal leaves the grid as it was. The kColumns table ties
// each column index to its field, caption and editability, while iid identifies the line to be
// written.
struct GridColumn {
    const char* field;
    const char* caption;
    bool editable;
};

// Order here is the column order of the grid. The print mark sf must stay first, because setData()
// recognises it by column 0; its editable flag is false because it is a check mark and not text.
const GridColumn kColumns[] = {
    {"sf", "选择打印", false},
    {"xh", "序号", false},
    {"xmmcbz", "项目名称", true},
    {"dw", "单位", true},
    {"sl", "数量", false},
    {"yfhdj", "单价", false},
    {"xsje", "消费金额", false},
    {"dyf", "打印否", true},
    {"kwsm", "口味说明", true},
    {"fwy", "服务员", true},
    {"czy", "操作员", false},
};
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));

QString FieldOf(int column)
{
    return QString::fromLatin1(kColumns[column].field);
}

} // namespace

RoomLinesModel::RoomLinesModel(QObject* parent) : QAbstractTableModel(parent) { }

// Compares exactly, so the name must be in lower case as in kColumns; an unknown field gives -1.
int RoomLinesModel::columnOf(const QString& column)
{
    for (int i = 0; i < kColumnCount; ++i)
        if (FieldOf(i) == column)
            return i;
    return -1;
}

void RoomLinesModel::reopen(const QString& room)
{
    // The rows may change only between begin and end of the reset, which makes attached views drop
    // their old indexes.
    beginResetModel();
    m_room = room;
    m_rows.clear();
    Query q(QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by iid"));
    q.bind(QStringLiteral("fjh"), room).exec();
    while (q.next())
        m_rows << q.row();
    endResetModel();
}

qint64 RoomLinesModel::iidAt(int row) const
{
    // A row outside the list gives 0 instead of failing.
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(QStringLiteral("iid")).toLongLong() : 0;
}

int RoomLinesModel::rowOfIid(qint64 iid) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (iidAt(i) == iid)
            return i;
    return -1;
}

QVariant RoomLinesModel::field(int row, const QString& column) const
{
    // Map keys are case-sensitive, so the name is lowered first: "SL" finds the value stored under
    // "sl".
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(column.toLower()) : QVariant();
}

int RoomLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RoomLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RoomLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariantMap& row = m_rows[index.row()];
    const QString f = FieldOf(index.column());
    if (role == Qt::ForegroundRole) {
        // Both quantity and amount must be above zero for the normal colour; a quantity of 2 with
        // an amount of 0 is shown in red, as is a quantity of -1.
        const bool sale = row.value(QStringLiteral("sl")).toDouble() > 0
            && Money::fromVariant(row.value(QStringLiteral("xsje"))).raw() > 0;
        return sale ? QColor(96, 89, 74) : QColor(Qt::red);
    }
    if (f == QLatin1String("sf")) {
        // This column answers with a check state only, so no 0 or 1 appears as text beside the
        // box.
        if (role == Qt::CheckStateRole)
            return row.value(f).toInt() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = row.value(f);
    if (f == QLatin1String("yfhdj") || f == QLatin1String("xsje"))
        return Money::fromVariant(v).format(2);
    if (f == QLatin1String("sl"))
        return FormatNumber(v.toDouble());
    return v.toString();
}

QVariant RoomLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return QString::fromUtf8(kColumns[section].caption);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags RoomLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    // The check mark gets no user-checkable flag, so Qt's standard delegate does not toggle it; it
    // changes when setData() is called with CheckStateRole.
    if (kColumns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RoomLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const qint64 iid = iidAt(index.row());
    const QString f = FieldOf(index.column());
    try {
        if (index.column() == 0 && role == Qt::CheckStateRole) {
            SetLinePrintMark(iid, value.toInt() == Qt::Checked);
            m_rows[index.row()].insert(f, value.toInt() == Qt::Checked ? 1 : 0);
        } else if (role == Qt::EditRole && kColumns[index.column()].editable) {
            // Unchanged text counts as success before any check, so leaving an editor untouched
            // brings no refusal.
            if (value.toString() == m_rows[index.row()].value(f).toString())
                return true;
            // A refusal thrown here is caught below and leaves both the table and m_rows
            // unchanged.
            RequireNotPrepared(m_room);
            const int size = dataModule().ColumnSize(QStringLiteral("ftxhmxlsb"), f);
            // With a size of 10, ten characters pass and eleven are refused; a size of 0 or less
            // turns the check off.
            if (size > 0 && value.toString().size() > size) {
                Q_EMIT refused(QStringLiteral("%1最多%2个字！")
                                   .arg(QString::fromUtf8(kColumns[index.column()].caption))
                                   .arg(size));
                return false;
            }
            // Stored before the copy changes, so an exception cannot leave the grid showing text
            // that was not saved.
            dataModule().roomLines.update(iid, {{f, value.toString()}});
            m_rows[index.row()].insert(f, value.toString());
        } else {
            return false;
        }
    } catch (const FrontdeskRefusal& e) {
        Q_EMIT refused(e.text());
        return false;
    }
    // Reports the whole row, not just the edited cell.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(kColumnCount - 1));
    return true;
}
