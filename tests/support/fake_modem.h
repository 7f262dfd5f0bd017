// A fake GSM modem on a pseudo-terminal, for the tests that send SMS messages.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// A GSM modem as far as the layer uses one: AT, ATE0, AT+CMGF=0, AT+CGMM, AT+CMGS=<n> then a PDU.
class FakeModem {
public:
    // With silent true, run() still drains what the program sends but records and answers nothing,
    // so the caller meets its timeout.
    explicit FakeModem(bool silent = false) : m_silent(silent)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            qFatal("no pseudo-terminal");
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        // Keep the other side open (reads on the master would fail while nobody holds it) and raw.
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios t {};
        tcgetattr(m_slave, &t);
        // In the default mode the terminal would echo replies back to the master, where run()
        // would take them for commands, and would turn the \r that ends a command into \n.
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        // Started last, because run() uses the master descriptor at once.
        m_thread = std::thread([this] { run(); });
    }
    ~FakeModem()
    {
        // The thread must be joined before the descriptors close, since it polls and reads the
        // master until it sees m_stop.
        m_stop = true;
        m_thread.join();
        ::close(m_slave);
        ::close(m_master);
    }
    QString path() const { return m_path; }
    std::atomic<bool> refuse {false};
    QList<QByteArray> commands()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_commands;
    }
    QList<QByteArray> pdus()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pdus;
    }

private:
    void reply(const QByteArray& b) { [[maybe_unused]] auto n = ::write(m_master, b.constData(), size_t(b.size())); }

    void handle(const QByteArray& cmd)
    {
        {
            // Recorded before the reply goes out, so a test that has seen the answer also finds
            // the command in commands().
            std::lock_guard<std::mutex> l(m_mutex);
            m_commands.append(cmd);
        }
        if (m_echo)
            reply(cmd + "\r");
        if (cmd == "AT" || cmd == "AT+CMGF=0") {
            reply("\r\nOK\r\n");
        } else if (cmd == "ATE0") {
            // The echo above has already been sent, so ATE0 itself is still echoed and the next
            // command is not.
            m_echo = false;
            reply("\r\nOK\r\n");
        } else if (cmd == "AT+CGMM") {
            reply("\r\nSIM800 R14.18\r\n\r\nOK\r\n");
        } else if (cmd.startsWith("AT+CMGS=")) {
            // Switches run() from splitting at \r to collecting up to Ctrl-Z (0x1A). The length
            // after the equals sign is not checked.
            m_inPdu = true;
            reply("\r\n> ");
        } else {
            reply("\r\nERROR\r\n");
        }
    }

    void run()
    {
        QByteArray buf;
        while (!m_stop) {
            pollfd p {m_master, POLLIN, 0};
            // The 20 ms timeout lets the loop notice m_stop while the line is idle.
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char chunk[512];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0 || m_silent)
                continue;
            buf.append(chunk, n);
            buf.replace('\x1B', "");
            // One read may hold several commands or part of one: "AT\rATE0\rAT+C" gives two
            // handle() calls, and "AT+C" stays in buf for the next read.
            for (;;) {
                if (m_inPdu) {
                    const qsizetype end = buf.indexOf('\x1A');
                    if (end < 0)
                        break;
                    {
                        std::lock_guard<std::mutex> l(m_mutex);
                        m_pdus.append(buf.left(end));
                    }
                    buf.remove(0, end + 1);
                    m_inPdu = false;
                    // The PDU is already stored, so pdus() includes refused messages too.
                    reply(refuse ? "\r\n+CMS ERROR: 500\r\n" : "\r\n+CMGS: 7\r\n\r\nOK\r\n");
                    continue;
                }
                const qsizetype end = buf.indexOf('\r');
                if (end < 0)
                    break;
                const QByteArray cmd = buf.left(end).trimmed();
                buf.remove(0, end + 1);
                if (!cmd.isEmpty())
                    handle(cmd);
            }
        }
    }

    bool m_silent;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::mutex m_mutex;
    QList<QByteArray> m_commands;
    QList<QByteArray> m_pdus;
    bool m_echo = true;
    bool m_inPdu = false;
};
