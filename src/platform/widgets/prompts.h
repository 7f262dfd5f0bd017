// Message boxes and modal dialogs, all through one place so tests can answer them.
#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)

void InfoBox(const QString& text); // title "提示"
bool AskYesNo(const QString& text, const QString& title = QStringLiteral("询问"));
void ErrorBox(const QString& text, const QString& title = QStringLiteral("错误"));
void WarningBox(const QString& text, const QString& title = QStringLiteral("警告"));

// Shows a dialog modally and returns its result (QDialog::Accepted / Rejected).
int RunModal(QDialog* dialog);

// Tests replace the real boxes: the responder sees every prompt and answers questions.
struct PromptResponder {
    virtual ~PromptResponder() = default;
    enum Kind { Info, Question, Error, Warning };
    // Returns the answer to a question (true = Yes); ignored for the other kinds.
    virtual bool prompt(Kind kind, const QString& title, const QString& text) = 0;
    // Handles a modal dialog: fill it and accept or reject; returns its result.
    virtual int modal(QDialog* dialog) = 0;
};
void SetPromptResponder(PromptResponder* responder);
PromptResponder* CurrentPromptResponder();

// Runs a handler; an exception that would leave it is shown in an error box instead.
void Guarded(const std::function<void()>& handler);
// The text a box shows for a failure: a database error's cause in Chinese when it is known (the
// driver's text and the operation go to the log), else the failure's own text.
QString ExceptionText(std::exception_ptr e);
