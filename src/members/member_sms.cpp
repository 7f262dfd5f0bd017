// SMS messages to members: the text dialog, the failure list and the single and batch sending.
#include "members/member_sms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/gbk.h"
#include "core/globals.h"
#include "core/settings.h"
#include "members/card_query_support.h"
#include "platform/sms/sms.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {
// Sends a text to one member or to the first rows of a list. Both paths run in the same order:
// check rows and device, take the text from a modal SmsTextDialog, restart the failure list, then
// hand each recipient with a phone to sendOne(), which lists a refused one in SmsFailurePanel. The
// grid versions only wrap the row access in callbacks.
const QString kFailureHead = QStringLiteral("以下客户短息没有发送成功：");

// The cast is unchecked, so the grid's model must be a DisplayModel. A phoneOf given by the screen
// replaces the tell column completely, even when it returns an empty text.
SmsRecipient recipientOf(QTableView* grid, int row, const MemberSmsSender::PhoneOf& phoneOf)
{
    const QSqlRecord rec = static_cast<DisplayModel*>(grid->model())->record(row);
    return {rec.value(QStringLiteral("khmc")).toString(),
        phoneOf ? phoneOf(row) : rec.value(QStringLiteral("tell")).toString()};
}
} // namespace

SmsTextDialog::SmsTextDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormdxts"));
    setWindowTitle(QStringLiteral("输入短信内容"));
    auto* v = new QVBoxLayout(this);
    m_recipientLabel = MakeLabel(this, QStringLiteral("..."), "lts");
    v->addWidget(m_recipientLabel);
    v->addWidget(MakeLabel(this, QStringLiteral("输入发送短信内容：")));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(m_memo, 1);

    m_countGroup = new QGroupBox(this);
    m_countGroup->setObjectName(QStringLiteral("gb1"));
    auto* g = new QHBoxLayout(m_countGroup);
    m_firstRadio = new QRadioButton(QStringLiteral("选择前"), m_countGroup);
    m_firstRadio->setObjectName(QStringLiteral("rbb1"));
    // The default choice: with the count left empty, a batch confirmed at once goes to the first
    // member only.
    m_firstRadio->setChecked(true);
    m_countEdit = MakeEdit(m_countGroup, "Edit1");
    m_countEdit->setMaximumWidth(80);
    m_allRadio = new QRadioButton(QStringLiteral("发送全部"), m_countGroup);
    m_allRadio->setObjectName(QStringLiteral("rbb2"));
    g->addWidget(m_firstRadio);
    g->addWidget(m_countEdit);
    g->addWidget(MakeLabel(m_countGroup, QStringLiteral("位发送")));
    g->addWidget(m_allRadio);
    m_countGroup->hide();
    v->addWidget(m_countGroup);
    // Only digits reach the count field, silently.
    CharKeyFilter::install(
        m_countEdit, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }, false);

    auto* buttons = new QHBoxLayout();
    m_okButton = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    m_cancelButton = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    v->addLayout(buttons);
    g->addStretch(1);
    m_memo->setMinimumSize(400, 200);
    v->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_firstRadio, &QRadioButton::clicked, this, &SmsTextDialog::radioClicked);
    connect(m_allRadio, &QRadioButton::clicked, this, &SmsTextDialog::radioClicked);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &SmsTextDialog::limitText);
}

void SmsTextDialog::setup(const QString& recipient, const QString& text, bool batch)
{
    if (!recipient.isEmpty())
        m_recipientLabel->setText(recipient);
    // Fires textChanged, so limitText() also shortens a proposed text that is too long.
    m_memo->setPlainText(text);
    if (batch)
        m_countGroup->show();
}

QString SmsTextDialog::text() const
{
    return m_memo->toPlainText();
}

int SmsTextDialog::batchCount(int rowCount) const
{
    if (!m_firstRadio->isChecked())
        return rowCount;
    const QString typed = m_countEdit->text();
    return SmsBatchCount(typed.isEmpty() ? QStringLiteral("1") : typed, rowCount);
}

void SmsTextDialog::radioClicked()
{
    m_countEdit->setEnabled(m_firstRadio->isChecked());
}

// Measures the text in GBK bytes, where a Chinese character takes two and an ASCII letter one, and
// cuts from the end until it fits. Text pasted in the middle therefore pushes out the tail, not
// the pasted part.
void SmsTextDialog::limitText()
{
    QString t = m_memo->toPlainText();
    if (gbk::byteWidth(t) <= kMaxTextBytes)
        return;
    // A character outside the basic plane is two QChars; both go at once, so no lone surrogate is
    // left.
    while (!t.isEmpty() && gbk::byteWidth(t) > kMaxTextBytes)
        t.chop(t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
    // Keeps setPlainText() from calling this slot again.
    const QSignalBlocker block(m_memo);
    m_memo->setPlainText(t);
    // setPlainText() puts the cursor at the start, and typing would go on there.
    m_memo->moveCursor(QTextCursor::End);
}

SmsFailurePanel::SmsFailurePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(m_memo, 1);
    auto* h = new QHBoxLayout();
    m_clearButton = MakeButton(this, "clearButton", QStringLiteral("清空"));
    m_hideButton = MakeButton(this, "hideButton", QStringLiteral("隐藏"));
    h->addStretch(1);
    h->addWidget(m_clearButton);
    h->addWidget(m_hideButton);
    v->addLayout(h);
    hide();
    connect(m_clearButton, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_hideButton, &QPushButton::clicked, this, &QWidget::hide);
}

// Replaces the lines of the previous sending but leaves visibility alone; the panel appears when
// addFailure() shows it.
void SmsFailurePanel::start()
{
    m_memo->setPlainText(kFailureHead);
}

void SmsFailurePanel::addFailure(const QString& name, const QString& phone)
{
    show();
    m_memo->appendPlainText(name + QStringLiteral(";") + phone);
}

QStringList SmsFailurePanel::lines() const
{
    const QString t = m_memo->toPlainText();
    // Splitting an empty text would give one empty line, not none.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

// Turns the typed count into a number between 0 and rowCount. With 50 rows, empty text gives 1,
// "20" gives 20, "0" gives 0 and "80" gives 50; a number too long for 64 bits fails to convert and
// also gives 50. rowCount must not be negative, as the cast would make it huge.
int SmsBatchCount(const QString& countText, int rowCount)
{
    const QString t = countText.isEmpty() ? QStringLiteral("1") : countText;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    if (!ok || n > qulonglong(rowCount))
        return rowCount; // digits only reach the field, so only a too large number fails
    return int(n);
}

MemberSmsSender::MemberSmsSender(QWidget* screen, SmsFailurePanel* failures, QLabel* progress)
    : m_screen(screen), m_failures(failures), m_progress(progress)
{
}

// No rows is a quiet refusal; the device message comes only when there is something to send.
bool MemberSmsSender::deviceReady(int rowCount) const
{
    if (rowCount <= 0)
        return false;
    if (!SmsDeviceConnected) {
        InfoBox(QStringLiteral("发短信设备没有正确连接，请先检查设备,退出软件再进入！"));
        return false;
    }
    return true;
}

// The advert joins the text here, after the dialog's byte limit, which covers the typed text
// alone.
bool MemberSmsSender::sendOne(const SmsRecipient& r, const QString& text)
{
    // The layer refuses a phone that is not a phone number; that member is listed as failed.
    if (Sms_Send(r.phone, text + AppSettings().smsAdvert) == 1)
        return true;
    m_failures->addFailure(r.name, r.phone);
    return false;
}

void MemberSmsSender::sendToOne(int rowCount, const std::function<SmsRecipient()>& recipient)
{
    if (!deviceReady(rowCount))
        return;
    // Asked for only after the row check, so the current row is not read from an empty list.
    const SmsRecipient r = recipient();
    QString text;
    {
        SmsTextDialog dialog(m_screen);
        dialog.setup(
            QStringLiteral("要发送给:") + r.phone + QStringLiteral(";") + r.name, AppSettings().smsProposedText, false);
        if (RunModal(&dialog) == QDialog::Accepted)
            text = dialog.text();
    }
    // Cancel leaves text empty, so it ends here like an empty message, and the old failure list
    // stays.
    if (text.isEmpty())
        return;
    m_failures->start();
    if (r.phone.isEmpty())
        return;
    if (sendOne(r, text))
        InfoBox(QStringLiteral("发送成功！"));
}

void MemberSmsSender::sendToMany(
    int rowCount, const std::function<SmsRecipient(int row)>& recipientAt, const std::function<void()>& backToFirst)
{
    if (!deviceReady(rowCount))
        return;
    QString text;
    int count = 0;
    {
        SmsTextDialog dialog(m_screen);
        dialog.setup(QString(), AppSettings().smsProposedText, true);
        if (RunModal(&dialog) == QDialog::Accepted) {
            text = dialog.text();
            count = dialog.batchCount(rowCount);
        }
    }
    if (text.isEmpty())
        return;
    backToFirst();
    m_failures->start();
    // Rows without a phone are passed over but still use up the count: with 3 chosen and the
    // second lacking a phone, two recipients reach sendOne().
    for (int row = 0; row < count; ++row) {
        m_progress->setText(QStringLiteral("正在发送第%1条").arg(row + 1));
        // The loop does not return to the event loop between rows, so the label needs a direct
        // repaint to show each number.
        m_progress->repaint();
        const SmsRecipient r = recipientAt(row);
        if (!r.phone.isEmpty())
            sendOne(r, text);
    }
    backToFirst();
    InfoBox(QStringLiteral("发送完成！"));
    m_progress->clear();
}

void MemberSmsSender::sendToCurrentRow(QTableView* grid, int rowCount, const PhoneOf& phoneOf)
{
    // Capturing by reference works because sendToOne() calls the lambda before it returns and does
    // not keep it.
    sendToOne(rowCount, [&] { return recipientOf(grid, CurrentRow(grid), phoneOf); });
}

void MemberSmsSender::sendToRows(QTableView* grid, int rowCount, const PhoneOf& phoneOf)
{
    sendToMany(
        rowCount, [&](int row) { return recipientOf(grid, row, phoneOf); }, [grid] { ShowFirstRow(grid); });
}
