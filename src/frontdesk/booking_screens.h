// The booking window "餐台预定", the booking query "预定查询" and its print form "餐台预定报表".
#pragma once

#include <QPointer>
#include <QWidget>

class BandedReport;
class DateField;
class DisplayModel;
class QComboBox;
class QLineEdit;
class QTableView;

class RoomBookingWindow : public QWidget {
    Q_OBJECT
public:
    explicit RoomBookingWindow(QWidget* parent = nullptr);
    ~RoomBookingWindow() override;

public Q_SLOTS:
    void book(); // "预定"
private:
    QComboBox* m_roomList; // cb1
    QLineEdit* m_guestsEdit; // Edit1
    DateField* m_dateField; // Edit2, BitBtn1
    QLineEdit* m_timeEdit; // esj
    QComboBox* m_periodList; // cb2
    QLineEdit* m_contactEdit; // Edit3
    QLineEdit* m_remarkEdit; // Edit4
};

extern QPointer<RoomBookingWindow> roomBookingWindow;

// Opens the booking window in a frame of fixed size: no maximise button, no stretching.
RoomBookingWindow* OpenRoomBookingWindow();

class BookingQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookingQueryWindow(QWidget* parent = nullptr);
    ~BookingQueryWindow() override;

public Q_SLOTS:
    void query(); // "查询"
    void cancelBooking(); // "取消预定", double click
    void preview(); // "打印预览"

private:
    DisplayModel* m_model; // ydcx
    DateField* m_fromDate; // Edit1
    DateField* m_toDate; // Edit2
    QComboBox* m_roomBox; // cb1
    QTableView* m_grid; // DBGrid1
    bool runQuery();
    bool m_changedRooms = false;
};

extern QPointer<BookingQueryWindow> bookingQueryWindow;

// The booking report, made on first use and kept for the run; it prints the rows it is given.
BandedReport& bookingReport();
