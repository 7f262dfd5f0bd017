// Test fixtures: a fresh program folder and database per case, answered prompts, a fixed clock.
#pragma once

#include <QAbstractItemView>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/settings.h"
#include "platform/widgets/prompts.h"

#include <deque>
#include <functional>
#include <memory>

// Records every prompt; answers questions from a queue (Yes when empty) and runs dialog handlers.
class PromptRecorder : public PromptResponder {
public:
    struct Entry {
        Kind kind;
        QString title;
        QString text;
    };
    QList<Entry> entries;
    std::deque<bool> answers;
    std::deque<std::function<int(QDialog*)>> dialogs; // a dialog with no handler is rejected

    bool prompt(Kind kind, const QString& title, const QString& text) override;
    int modal(QDialog* dialog) override;

    QStringList texts() const;
    QString last() const;
    bool saw(const QString& text) const;
    void clear() { entries.clear(); }
    // Next question answered No / Yes.
    void answer(bool yes) { answers.push_back(yes); }
    void onDialog(std::function<int(QDialog*)> f) { dialogs.push_back(std::move(f)); }
};

class TestFixture {
public:
    // A new program folder with its settings and database; the clock fixed at `now`.
    explicit TestFixture(const QDateTime& now = QDateTime(QDate(2026, 12, 20), QTime(21, 5, 9)));
    ~TestFixture();
    TestFixture(const TestFixture&) = delete;
    TestFixture& operator=(const TestFixture&) = delete;

    QString folder() const; // with trailing '/'
    QString dbPath() const;
    ProgramSettings& settings() { return *m_settings; }
    PromptRecorder prompts;

    // Runs one statement with parameters; returns rows affected.
    int exec(const QString& sql, const QVariantMap& params = {});
    // First column of the first row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    int count(const QString& table, const QString& where = {}, const QVariantMap& params = {});
    // Logs in an operator for the test: sets the login state as a successful login does.
    void loginAs(const QString& code, const QString& name, const QString& userId = QStringLiteral("001"));

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramSettings> m_settings;
};

// Self-registering test classes: one executable per folder, run by file name.
struct TestRegistrar {
    TestRegistrar(const char* file, std::function<QObject*()> make);
};
#define KARVEX_TEST(Class) static TestRegistrar s_registrar_##Class(__FILE__, [] { return new Class(); });

// A control of a window by its given name, as a user would find it; the test stops when it is missing.
template <typename T> T* Control(const QObject* window, const char* objectName)
{
    T* child = window ? window->findChild<T*>(QLatin1String(objectName)) : nullptr;
    if (!child)
        qFatal("no control named %s", objectName);
    return child;
}

// The model a window's grid or list shows, found by the view's given name; the test stops when the view
// shows another kind of model.
template <typename Model> Model* ShownModel(const QObject* window, const char* viewName)
{
    auto* model = qobject_cast<Model*>(Control<QAbstractItemView>(window, viewName)->model());
    if (!model)
        qFatal("%s shows no model of the kind asked for", viewName);
    return model;
}
