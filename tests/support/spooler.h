// The private print spooler of the printing tests: its queues, the jobs it took, and no spooler at all.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

#include <optional>

inline constexpr const char* kPdfQueue = "PDF";
inline constexpr const char* kRejectingQueue = "KarvexRejecting";

// Empty when the spooler has the PDF queue and the rejecting queue refuses jobs; else why not.
QString PrepareTestQueues();

// Skips the test without the private spooler, or fails it on CI, which always starts one.
#define REQUIRE_TEST_SPOOLER()                                                                                         \
    do {                                                                                                               \
        const QString why = PrepareTestQueues();                                                                       \
        if (!why.isEmpty()) {                                                                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                   \
                QFAIL(qPrintable(why + " (./test starts one: scripts/start-test-cups.sh)"));                           \
            QSKIP(qPrintable(why + ": start one with eval \"$(scripts/start-test-cups.sh /tmp/cups)\""));              \
        }                                                                                                              \
    } while (false)

// A job of a queue as the spooler keeps it, with the paper the job asked for.
struct SpooledJob {
    int id = 0;
    QString title;
    bool completed = false;
    QString media; // e.g. iso_b5_176x250mm; empty when the job named none
    int orientation = 0; // orientation-requested: 3 portrait, 4 landscape; 0 when none
};
// The newest job the spooler has made so far, of any queue (0 when none).
int LastJobId();
// The jobs of the queue after the job `afterJob`, oldest first.
QList<SpooledJob> JobsAfter(const char* queue, int afterJob);
// Waits until the queue has finished `count` jobs after `afterJob`; the jobs it has then.
QList<SpooledJob> CompletedJobsAfter(const char* queue, int afterJob, int count);

// The printer the program takes as its default while alive (the PRINTER variable).
class DefaultPrinter {
public:
    explicit DefaultPrinter(const char* queue);
    ~DefaultPrinter();
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

// While alive, libcups (and Qt through it) reaches no spooler: a workstation without a print service.
class NoSpooler {
public:
    NoSpooler();
    ~NoSpooler();
    NoSpooler(const NoSpooler&) = delete;
    NoSpooler& operator=(const NoSpooler&) = delete;
};

// The printer of a case: "PDF", the queue that takes jobs; "refusing", the one that refuses them;
// "none", no spooler at all.
struct CaseSpooler {
    std::optional<DefaultPrinter> printer;
    std::optional<NoSpooler> none;
    explicit CaseSpooler(const QString& which)
    {
        if (which == QLatin1String("none"))
            none.emplace();
        else
            printer.emplace(which == QLatin1String("refusing") ? kRejectingQueue : kPdfQueue);
    }
};
