// SMS messages to the members a query lists: the text dialog, the failure list and the senders.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "输入短信内容": the message text and, for a batch, how many rows to send to.
class SmsTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit SmsTextDialog(QWidget* parent = nullptr);
    // The recipient line (empty for a batch), the text to start from, and for a batch the count choice.
    void setup(const QString& recipient, const QString& text, bool batch);
    QString text() const;
    // How many of the result's rows a batch goes to: the first N when chosen, else all of them.
    int batchCount(int rowCount) const;

    // The most a message text may hold, in GBK bytes (300 Chinese characters).
    static constexpr int kMaxTextBytes = 600;

public Q_SLOTS:
    void radioClicked();

private:
    QLabel* m_recipientLabel; // lts
    QPlainTextEdit* m_memo; // Memo1
    QGroupBox* m_countGroup; // gb1
    QRadioButton* m_firstRadio; // rbb1 选择前
    QLineEdit* m_countEdit; // Edit1
    QRadioButton* m_allRadio; // rbb2 发送全部
    QPushButton* m_okButton; // 确定
    QPushButton* m_cancelButton; // 取消
    void limitText();
};

// Panel3: the members whose message was not sent.
class SmsFailurePanel : public QFrame {
    Q_OBJECT
public:
    explicit SmsFailurePanel(QWidget* parent = nullptr);

    // A send action starts: the list holds only its first line.
    void start();
    // One member's send failed: the panel shows, and the name and phone are listed.
    void addFailure(const QString& name, const QString& phone);
    QStringList lines() const;

private:
    QPlainTextEdit* m_memo; // Memo1
    QPushButton* m_clearButton; // 清空
    QPushButton* m_hideButton; // 隐藏
};

// One recipient: the member's name as the grid shows it and the phone to send to.
struct SmsRecipient {
    QString name;
    QString phone;
};

// The sending shared by the card, balance and birthday queries.
class MemberSmsSender {
public:
    // progress is the screen's label that shows "正在发送第n条" during a batch.
    MemberSmsSender(QWidget* screen, SmsFailurePanel* failures, QLabel* progress);

    // "单个发短信": to the recipient of the current row (read before the dialog opens).
    void sendToOne(int rowCount, const std::function<SmsRecipient()>& recipient);
    // "批量发短信": to the first N rows of the result, each recipient read just before its send;
    // backToFirst makes the result's first row current again afterwards.
    void sendToMany(int rowCount, const std::function<SmsRecipient(int row)>& recipientAt,
        const std::function<void()>& backToFirst);

    // The same over the rows of a query grid: the name from khmc, the phone from tell or, when
    // phoneOf is given, from it; rowCount is 0 while the grid shows no result.
    using PhoneOf = std::function<QString(int row)>;
    void sendToCurrentRow(QTableView* grid, int rowCount, const PhoneOf& phoneOf = {});
    void sendToRows(QTableView* grid, int rowCount, const PhoneOf& phoneOf = {});

private:
    bool deviceReady(int rowCount) const;
    bool sendOne(const SmsRecipient& r, const QString& text);
    QWidget* m_screen;
    SmsFailurePanel* m_failures;
    QLabel* m_progress;
};

// How many rows "选择前" sends to: an empty field counts 1, a number too large for the result all.
int SmsBatchCount(const QString& countText, int rowCount);
