// The private print spooler of the printing tests.
#include "support/spooler.h"

#include <QProcess>

#include <cups/cups.h>

#include <algorithm>

namespace {

// Asks the spooler afresh at each call, so a queue made a moment ago is seen. An unreachable
// spooler looks the same as a missing queue.
bool queueExists(const char* name)
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // The lookup returns a pointer into dests, so it is turned into a bool before the list is
    // freed.
    const bool found = cupsGetDest(name, nullptr, n, dests) != nullptr;
    cupsFreeDests(n, dests);
    return found;
}

// True only for a program that started, ended by itself within 20 seconds and returned 0.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The paper a job asked for, from the attributes the spooler keeps of it.
void readPaper(SpooledJob& job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job.id);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request whatever the outcome, so only the response is deleted below.
    // Without a response the job keeps its defaults, an empty media and orientation 0.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return;
    // IPP_TAG_ZERO matches any value type, as media may come as a keyword or as a name.
    if (ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO))
        job.media = QString::fromUtf8(ippGetString(media, 0, nullptr));
    if (ipp_attribute_t* orientation = ippFindAttribute(response, "orientation-requested", IPP_TAG_ENUM))
        job.orientation = ippGetInteger(orientation, 0);
    ippDelete(response);
}

} // namespace

QString PrepareTestQueues()
{
    // The PDF queue is only looked for, while the rejecting queue is made below when it is
    // missing.
    if (!queueExists(kPdfQueue))
        return QStringLiteral("no print spooler with a queue PDF is reachable");
    // Several test programs may make the queue at once: whoever does, it exists afterwards.
    if (!queueExists(kRejectingQueue))
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), QString::fromLatin1(kRejectingQueue), QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd")});
    // The queue is looked up again because the result of lpadmin is ignored: it may fail just
    // because another program made the queue first. Refusing jobs is set anew on each call.
    if (!queueExists(kRejectingQueue) || !run(QStringLiteral("cupsreject"), {QString::fromLatin1(kRejectingQueue)}))
        return QStringLiteral("the queue %1 could not be made to refuse jobs").arg(QLatin1String(kRejectingQueue));
    return {};
}

// Taken before an action prints, this id is the `afterJob` that separates the action's jobs from
// older ones. A failed request gives a negative count, so the loop is passed over and 0 comes
// back.
int LastJobId()
{
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < n; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

QList<SpooledJob> JobsAfter(const char* queue, int afterJob)
{
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    QList<SpooledJob> out;
    for (int i = 0; i < n; ++i) {
        // The bound itself is left out: after job 7 the list begins with job 8 at the earliest.
        if (jobs[i].id <= afterJob)
            continue;
        SpooledJob job;
        job.id = jobs[i].id;
        job.title = QString::fromUtf8(jobs[i].title);
        // A cancelled or aborted job has also ended but does not count as completed, so
        // CompletedJobsAfter keeps waiting past it.
        job.completed = jobs[i].state == IPP_JSTATE_COMPLETED;
        readPaper(job);
        out.append(job);
    }
    cupsFreeJobs(n, jobs);
    std::sort(out.begin(), out.end(), [](const SpooledJob& a, const SpooledJob& b) { return a.id < b.id; });
    return out;
}

// Polls up to 300 times with 100 ms between, about 30 seconds plus the requests. Running out of
// time is no error here: the caller must check the size and the completed flags of what it gets,
// which may also hold unfinished jobs.
QList<SpooledJob> CompletedJobsAfter(const char* queue, int afterJob, int count)
{
    QList<SpooledJob> jobs;
    for (int tries = 0; tries < 300; ++tries) {
        jobs = JobsAfter(queue, afterJob);
        if (std::count_if(jobs.begin(), jobs.end(), [](const SpooledJob& j) { return j.completed; }) >= count)
            break;
        QTest::qWait(100);
    }
    return jobs;
}

// Both members read the old state before the body overwrites it. An empty PRINTER and an unset one
// give the same m_old, and m_had tells them apart for the destructor.
DefaultPrinter::DefaultPrinter(const char* queue)
    : m_old(qgetenv("PRINTER")), m_had(qEnvironmentVariableIsSet("PRINTER"))
{
    qputenv("PRINTER", queue);
}

DefaultPrinter::~DefaultPrinter()
{
    if (m_had)
        qputenv("PRINTER", m_old);
    else
        qunsetenv("PRINTER");
}

NoSpooler::NoSpooler()
{
    // A socket that no spooler listens on; libcups keeps the server per thread until it is set again.
    cupsSetServer("/nonexistent/karvex-no-spooler/cups.sock");
}

NoSpooler::~NoSpooler()
{
    cupsSetServer(nullptr); // back to CUPS_SERVER or the system's spooler
}
