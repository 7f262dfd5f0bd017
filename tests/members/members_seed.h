// Small fixtures of the card tests: card types and a snapshot of every card table.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "core/db.h"
#include "support/fixture.h"

// A card type row.
inline void AddCardType(TestFixture& fx, const QString& name, bool password, bool stored, double rate = 10)
{
    fx.exec("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,1,:zk,:sfymm,:sfczk)",
        {{"klx", name}, {"zk", rate}, {"sfymm", password ? 1 : 0}, {"sfczk", stored ? 1 : 0}});
}

// Every row of the tables a card operation writes, as text, to show that a refusal changed nothing.
inline QString CardTablesSnapshot()
{
    QStringList rows;
    for (const char* t : {"fkb", "gsb", "bkpzh", "czpzb", "ygtcb", "fyklxb"}) {
        Query q(QString("select * from %1 order by rowid").arg(t));
        q.exec();
        while (q.next()) {
            QStringList cells {QString::fromLatin1(t)};
            const QSqlRecord r = q.raw().record();
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            rows << cells.join(',');
        }
    }
    return rows.join('\n');
}

#include <QDialog>
#include <QLineEdit>

#include "platform/report/report.h"
#include "platform/widgets/password_dialogs.h"

// Answers the next new-password dialog with the pair (accepted when they pass its checks).
inline void AnswerNewPassword(TestFixture& fx, const QString& fresh, const QString& confirm)
{
    fx.prompts.onDialog([fresh, confirm](QDialog* d) {
        auto* p = static_cast<NewPasswordDialog*>(d);
        Control<QLineEdit>(p, "Edit2")->setText(fresh);
        Control<QLineEdit>(p, "Edit3")->setText(confirm);
        Control<QPushButton>(p, "BitBtn1")->click();
        return p->result();
    });
}

// Answers the next old/new password dialog.
inline void AnswerChangePassword(TestFixture& fx, const QString& old, const QString& fresh)
{
    fx.prompts.onDialog([old, fresh](QDialog* d) {
        auto* p = static_cast<ChangePasswordDialog*>(d);
        Control<QLineEdit>(p, "Edit1")->setText(old);
        Control<QLineEdit>(p, "Edit2")->setText(fresh);
        Control<QLineEdit>(p, "Edit3")->setText(fresh);
        Control<QPushButton>(p, "BitBtn1")->click();
        return p->result();
    });
}

// Catches every preview and print: the report's title, how it left, and its lines.
struct ReportCatcher {
    QStringList titles;
    QList<ReportOutput> outputs;
    QStringList texts;
    ReportCatcher()
    {
        SetReportHook([this](BandedReport& r, ReportOutput o) {
            titles << r.title();
            outputs << o;
            texts << r.textLines().join('\n');
            return true;
        });
    }
    ~ReportCatcher() { SetReportHook({}); }
};
