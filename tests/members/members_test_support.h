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

struct CardSeed {
    CardSeed(QString number, QString name, QString phone)
        : khkh(std::move(number)), khmc(std::move(name)), tell(std::move(phone))
    {
    }
    CardSeed& money(double cash, double balance)
    {
        cvalue = cash;
        ye = balance;
        return *this;
    }
    CardSeed& born(const QString& day)
    {
        csrq = day;
        return *this;
    }
    CardSeed& issued(const QString& day)
    {
        dbkrq = day;
        return *this;
    }
    CardSeed& by(const QString& op)
    {
        handler = op;
        return *this;
    }
    CardSeed& branch(const QString& b)
    {
        fd = b;
        return *this;
    }
    CardSeed& points(double p)
    {
        kdhzjf = p;
        return *this;
    }
    CardSeed& type(const QString& t)
    {
        klx = t;
        return *this;
    }
    QString khkh;
    QString khmc;
    QString tell;
    double cvalue = 0; // yuan
    double ye = 0;
    QString csrq;
    QString dbkrq = QStringLiteral("2026-12-20");
    QString handler = QStringLiteral("张三"); // jsr
    QString fd = QStringLiteral("01");
    double kdhzjf = 0;
    QString klx = QStringLiteral("普通卡");
};

inline void AddCard(TestFixture& fx, const CardSeed& c)
{
    fx.exec("insert into fkb(khkh,khmc,tell,cvalue,ye,csrq,klx,jsr,bkrq,dbkrq,fd,kdhzjf,mm,kbz) "
            "values(:khkh,:khmc,:tell,:cvalue,:ye,:csrq,:klx,:jsr,:bkrq,:dbkrq,:fd,:kdhzjf,'hash','是')",
        {{"khkh", c.khkh}, {"khmc", c.khmc}, {"tell", c.tell}, {"cvalue", qint64(c.cvalue * 10000)},
            {"ye", qint64(c.ye * 10000)}, {"csrq", c.csrq}, {"klx", c.klx}, {"jsr", c.handler},
            {"bkrq", c.dbkrq + QStringLiteral(" 10:00:00")}, {"dbkrq", c.dbkrq}, {"fd", c.fd}, {"kdhzjf", c.kdhzjf}});
}

// The next save dialog chooses this file (an empty path cancels it).
inline void SaveAs(TestFixture& fx, const QString& path)
{
    fx.prompts.onDialog([path](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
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
        if (count == QLatin1String("all"))
            Control<QRadioButton>(dialog, "rbb2")->click();
        else
            Control<QLineEdit>(dialog, "Edit1")->setText(count);
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    });
}
