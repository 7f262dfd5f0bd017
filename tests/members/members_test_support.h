// Member cards for the query tests, and answers to the save and SMS dialogs.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>

#include "core/data_module.h"

#include "members/member_sms.h"
#include "support/fixture.h"
#include "support/unnamed_controls.h"

// Builds member cards for the query tests and queues answers to the dialogs those tests raise.
// CardSeed collects column values, and its setters return the same object, so a test chains just
// the fields it cares about and leaves the rest at their defaults. AddCard then writes the seed as
// one fkb row. SaveAs and AnswerSms hand a handler to the fixture's prompts, so they have to be
// called before the click that opens the dialog.
struct CardSeed {
    CardSeed(QString number, QString name, QString phone)
        : cardNo(std::move(number)), holder(std::move(name)), phone(std::move(phone))
    {
    }
    CardSeed& money(double paid, double left)
    {
        cash = paid;
        balance = left;
        return *this;
    }
    CardSeed& born(const QString& day)
    {
        birthday = day;
        return *this;
    }
    CardSeed& issued(const QString& day)
    {
        issuedOn = day;
        return *this;
    }
    CardSeed& by(const QString& op)
    {
        handler = op;
        return *this;
    }
    CardSeed& branch(const QString& b)
    {
        venue = b;
        return *this;
    }
    CardSeed& points(double p)
    {
        exchangeablePoints = p;
        return *this;
    }
    CardSeed& type(const QString& t)
    {
        cardType = t;
        return *this;
    }
    QString cardNo; // khkh
    QString holder; // khmc
    QString phone; // tell
    double cash = 0; // cvalue, yuan
    double balance = 0; // ye, yuan
    QString birthday; // csrq
    QString issuedOn = QStringLiteral("2026-12-20"); // dbkrq
    QString handler = QStringLiteral("张三"); // jsr
    QString venue = QStringLiteral("01"); // fd
    double exchangeablePoints = 0; // kdhzjf
    QString cardType = QStringLiteral("普通卡"); // klx
};

inline void AddCard(TestFixture& fx, const CardSeed& c)
{
    // Amounts go in as whole ten-thousandths of a yuan, so 250.5 is stored as 2505000. The cast
    // drops any remaining fraction. The issue day is written twice, in bkrq with a fixed time and
    // in dbkrq alone, and both must come from the same seed value.
    fx.exec("insert into fkb(khkh,khmc,tell,cvalue,ye,csrq,klx,jsr,bkrq,dbkrq,fd,kdhzjf,mm,kbz) "
            "values(:khkh,:khmc,:tell,:cvalue,:ye,:csrq,:klx,:jsr,:bkrq,:dbkrq,:fd,:kdhzjf,'hash','是')",
        {{"khkh", c.cardNo}, {"khmc", c.holder}, {"tell", c.phone}, {"cvalue", qint64(c.cash * 10000)},
            {"ye", qint64(c.balance * 10000)}, {"csrq", c.birthday}, {"klx", c.cardType}, {"jsr", c.handler},
            {"bkrq", c.issuedOn + QStringLiteral(" 10:00:00")}, {"dbkrq", c.issuedOn}, {"fd", c.venue},
            {"kdhzjf", c.exchangeablePoints}});
}

// The next save dialog chooses this file (an empty path cancels it).
inline void SaveAs(TestFixture& fx, const QString& path)
{
    fx.prompts.onDialog([path](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        // A dialog of another kind is cancelled as well, so an unexpected prompt ends in a failed
        // export check instead of a null pointer.
        if (!files || path.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// The next SMS dialog gets this text and count ("all" for 发送全部) and is confirmed.
inline void AnswerSms(TestFixture& fx, const QString& text, const QString& count = QString(), bool confirm = true)
{
    fx.prompts.onDialog([=](QDialog* d) {
        auto* dialog = qobject_cast<SmsTextDialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        Control<QPlainTextEdit>(dialog, "Memo1")->setPlainText(text);
        // With "all" the count field is left alone. Otherwise the count replaces what the field
        // held, and an empty count clears it.
        if (count == QLatin1String("all"))
            Control<QRadioButton>(dialog, "rbb2")->click();
        else
            Control<QLineEdit>(dialog, "Edit1")->setText(count);
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    });
}
