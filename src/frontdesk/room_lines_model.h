// The grid model of a room's open lines: text columns edited in place, the print mark as a check box.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

class RoomLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RoomLinesModel(QObject* parent = nullptr);

    // Reloads the lines of the room in iid order (the room number is a bound parameter).
    void reopen(const QString& room);
    QString room() const { return m_room; }
    qint64 iidAt(int row) const;
    int rowOfIid(qint64 iid) const;
    QVariant field(int row, const QString& column) const;
    // Column index of a field shown in the grid.
    static int columnOf(const QString& column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A change was refused and nothing stored; the text says why.
    void refused(const QString& text);

private:
    QString m_room;
    QList<QVariantMap> m_rows;
};
