/*
 * Lists the CUPS destinations and submits a PDF report to one of them. refresh rebuilds the title
 * list and the default index from cupsGetDests2. submitJob writes the PDF into an anonymous memory
 * file and sends it as an IPP Print-Job to the queue on the local server. It then asks the queue
 * for its state, to report whether it is stopped and why. Each call opens its own CupsConnection
 * from the bound server and the credentials callback. Once the connection's deadline has expired,
 * neither method asks the server anything further.
 */
#include "printerservice.h"

#include "cupsconnection.h"
#include "filedescriptor.h"

#include <cups/cups.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct DestsDeleter {
    // The count that cupsGetDests2 returned; cupsFreeDests needs it together with the array.
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// The document in an anonymous file, which the request reads from.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes)
        : m_fd(::memfd_create("tenvik-report", MFD_CLOEXEC))
    {
        // A negative descriptor means memfd_create failed, and errno holds the reason.
        if (m_fd.get() < 0)
            throw std::runtime_error(std::strerror(errno));
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n
                = ::write(m_fd.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            // A write interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes with data still left would loop forever, so it fails with EIO
            // instead.
            if (n <= 0)
                throw std::runtime_error(std::strerror(n < 0 ? errno : EIO));
            written += n;
        }
        // Rewound so that the request reads the document from its first byte, not from the end
        // where writing left the offset.
        if (::lseek(m_fd.get(), 0, SEEK_SET) != 0)
            throw std::runtime_error(std::strerror(errno));
    }

    int fd() const { return m_fd.get(); }

private:
    files::FileDescriptor m_fd; // closed however the constructor is left
};

// cupsd's words for a queue stopped or rejecting jobs with no reason given:
// no reason to show.
bool isPlaceholder(const std::string& message)
{
    // Compared exactly, so any other text, even text containing these words, is kept as the
    // reason.
    return message == "Paused" || message == "Rejecting Jobs" || message == "Rejecting Jobs.";
}

// What the queue says of itself.
struct QueueState {
    bool stopped = false;
    // The defaults describe a running queue that accepts jobs, so a failed query adds nothing to
    // the caller's message.
    bool accepting = true;
    std::string message;
};

QueueState queueState(http_t* http, const char* uri)
{
    static const char* const wanted[] = { "printer-state", "printer-state-message", "printer-is-accepting-jobs" };
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    const IppMessage response(cupsDoRequest(http, request, "/"));
    QueueState state;
    // Status codes up to IPP_STATUS_OK_CONFLICTING are the successful ones; any other code, or no
    // response, returns the defaults.
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return state;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        // A null or placeholder message leaves message empty, which callers read as no reason
        // given.
        if (const char* text = ippGetString(a, 0, nullptr); text && !isPlaceholder(text))
            state.message = text;
    }
    return state;
}

} // namespace

void SystemPrinterService::refresh()
{
    m_titles.clear();
    // Cleared first, with -1 meaning no default, so a failed or expired lookup leaves an empty
    // list rather than the previous one.
    m_defaultIndex = -1;
    CupsConnection connection(m_bound, m_askCredentials, QString());
    if (!connection.http())
        return;
    cups_dest_t* raw = nullptr;
    const int count = cupsGetDests2(connection.http(), &raw);
    // The array is owned as soon as it is returned, so it is freed on every return below,
    // including the early one after expiry.
    const std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter { count });
    // A list cut short by the deadline may lack printers or the default.
    if (connection.expired())
        return;
    for (int i = 0; i < count; ++i) {
        QString title = QString::fromUtf8(dests.get()[i].name);
        if (dests.get()[i].instance)
            title += QLatin1Char('/') + QString::fromUtf8(dests.get()[i].instance);
        if (dests.get()[i].is_default)
            m_defaultIndex = static_cast<int>(m_titles.size());
        m_titles.append(title);
    }
}

JobReceipt SystemPrinterService::submitJob(const QString& title, const QString& jobName, const QByteArray& pdf)
{
    // An instance ("queue/instance") prints on its queue.
    const QByteArray queue = title.section(QLatin1Char('/'), 0, 0).toUtf8();
    // Before the server is asked: a report that cannot be written needs none.
    MemoryFile document(pdf);
    CupsConnection connection(m_bound, m_askCredentials, title);
    if (!connection.http())
        throw std::runtime_error(connection.failure());

    // The queue goes under /printers/, both as the request's resource and inside the printer URI
    // for localhost at the IPP port.
    const QByteArray resource = "/printers/" + queue;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "%s", resource.constData());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    // Stated, so that a queue whose default is more copies prints one.
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", 1);
    // A4 media, to match the A4 pages the report is drawn on.
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, "iso_a4_210x297mm");

    // The request is consumed by the call.
    const IppMessage response(cupsDoIORequest(connection.http(), request, resource.constData(), document.fd(), -1));
    // Codes up to OK_CONFLICTING mean the job was taken, even if the server ignored or changed
    // some attributes.
    const bool taken = response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_CONFLICTING;
    // Cancellation is checked before the outcome and thrown as PrintCancelled, which printOn ends
    // on silently.
    if (connection.cancelled())
        throw PrintCancelled();
    if (!taken) {
        std::string reason = connection.failure();
        // CUPS refuses for a queue that rejects jobs without the reason its
        // administrator gave; the queue's state message holds it.
        if (response && ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
            && !connection.expired()) {
            const QueueState state = queueState(connection.http(), uri);
            if (!state.accepting && !state.message.empty())
                reason = state.message;
        }
        throw std::runtime_error(reason);
    }
    JobReceipt receipt;
    // After the deadline the queue is not asked for its state, so the receipt reports a queue that
    // is not stopped.
    if (connection.expired())
        return receipt;
    const QueueState state = queueState(connection.http(), uri);
    receipt.printerStopped = state.stopped;
    if (state.stopped)
        receipt.stateMessage = QString::fromUtf8(state.message.c_str()).trimmed();
    return receipt;
}
