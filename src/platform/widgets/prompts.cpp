// Message boxes and modal dialogs.
#include "platform/widgets/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "core/db.h"
#include "core/money.h"

// Each box function asks the registered responder first and returns without showing anything when
// there is one; otherwise it opens the Qt box over the active window. Guarded turns an escaping
// exception into text through ExceptionText and shows it with ErrorBox, so failures reach the
// responder as well.
Q_LOGGING_CATEGORY(lcWidgets, "karvex.widgets")

namespace {
// Not owned: nothing here deletes it, so whoever sets it keeps it alive until another one or null
// is set.
PromptResponder* g_responder = nullptr;

QWidget* activeParent()
{
    return QApplication::activeWindow();
}
} // namespace

void SetPromptResponder(PromptResponder* responder)
{
    g_responder = responder;
}

PromptResponder* CurrentPromptResponder()
{
    return g_responder;
}

void InfoBox(const QString& text)
{
    if (g_responder) {
        g_responder->prompt(PromptResponder::Info, QStringLiteral("提示"), text);
        return;
    }
    QMessageBox::information(activeParent(), QStringLiteral("提示"), text);
}

bool AskYesNo(const QString& text, const QString& title)
{
    if (g_responder)
        return g_responder->prompt(PromptResponder::Question, title, text);
    // No is the default button, so pressing Enter without choosing gives false.
    return QMessageBox::question(activeParent(), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void ErrorBox(const QString& text, const QString& title)
{
    if (g_responder) {
        g_responder->prompt(PromptResponder::Error, title, text);
        return;
    }
    QMessageBox::critical(activeParent(), title, text);
}

void WarningBox(const QString& text, const QString& title)
{
    if (g_responder) {
        g_responder->prompt(PromptResponder::Warning, title, text);
        return;
    }
    QMessageBox::warning(activeParent(), title, text);
}

int RunModal(QDialog* dialog)
{
    if (g_responder)
        return g_responder->modal(dialog);
    return dialog->exec();
}

// Rethrows the exception so that the catch clauses can pick the text by type, the specific ones
// ahead of std::exception. The pointer must not be null, which std::rethrow_exception does not
// allow.
QString ExceptionText(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const DbError& d) {
        // An error already marked as logged is not written to the log a second time.
        if (!d.logged())
            qCWarning(lcWidgets).noquote() << "database error:" << d.context();
        // Where no screen names the total, the operator still reads what went wrong in Chinese.
        if (IsSumOverflow(d))
            return QStringLiteral("金额合计超出了范围！");
        return d.userText();
    } catch (const MoneyOverflow&) {
        return QStringLiteral("金额超出了范围！");
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

void Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ErrorBox(ExceptionText(std::current_exception()));
    }
}
