// The main window: MDI parent of every task window, its status bar, timers and life cycle.
#pragma once

#include <QMainWindow>
#include <QTimer>

class QLabel;
class QMdiArea;
class QStatusBar;

class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormmain(QWidget* parent = nullptr);
    ~TFormmain() override;

    QMdiArea* mdiArea() const { return m_area; }
    QStatusBar* sb1() const { return m_sb1; }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer4;

    // True when the database could not be opened: the program ends without a login.
    bool dataError() const { return m_dataError; }

public Q_SLOTS:
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Timer4Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void connectSms();

    QMdiArea* m_area = nullptr;
    QStatusBar* m_sb1 = nullptr;
    QList<QLabel*> m_panels;
    bool m_shown = false;
    bool m_dataError = false;
};

// True once the database could not be opened in this run.
bool ProgramHadDataError();

// The main window of the run, null before it is created.
TFormmain* Formmain();

// The name of the automatic backup copy made at exit for this moment: the hour's stamp and lorsk.db.
QString AutomaticBackupName(const QString& folder, const QDateTime& at);
