// Watches the slow password checks of one action: how many ran, and whether a transaction was open then.
#pragma once

#include <functional>

#include "core/data_module.h"
#include "platform/password/password.h"

class PasswordChecks {
public:
    // `afterCheck` runs right after each check, as another window would act between it and the write.
    explicit PasswordChecks(std::function<void()> afterCheck = {})
        : m_afterCheck(std::move(afterCheck))
    {
        SetPasswordCheckObserver([this] {
            ++m_count;
            m_inTransaction = m_inTransaction || dataModule().connection.inTransaction();
            if (m_afterCheck)
                m_afterCheck();
        });
    }
    ~PasswordChecks() { SetPasswordCheckObserver({}); }
    PasswordChecks(const PasswordChecks&) = delete;
    PasswordChecks& operator=(const PasswordChecks&) = delete;

    int count() const { return m_count; }
    // Whether any check ran while the connection had a transaction open (holding the write lock).
    bool ranInTransaction() const { return m_inTransaction; }

private:
    std::function<void()> m_afterCheck;
    int m_count = 0;
    bool m_inTransaction = false;
};
