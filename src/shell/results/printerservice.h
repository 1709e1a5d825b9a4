#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

// A user name and password a print queue asks for.
struct PrinterCredentials {
    QString user;
    QString password;
};

// Asks the user for the name and password the printer `printer` wants;
// `user` is the name to offer, `refused` tells that the server refused the
// last ones given. Empty when the user declines.
using CredentialsPrompt
    = std::function<std::optional<PrinterCredentials>(const QString& printer, const QString& user, bool refused)>;

// The user declined to give a queue its password: the print ends without a
// word, as when the destination dialog is cancelled.
class PrintCancelled : public std::runtime_error {
public:
    PrintCancelled() : std::runtime_error("cancelled") {}
};

// What the printing system said of a job it took.
struct JobReceipt {
    // The queue is stopped: the job waits in it.
    bool printerStopped = false;
    // The queue's state message (why it is stopped), UTF-8; may be empty.
    QString stateMessage;
};

// The installed printers as the print-destination dialog lists them, and
// the hand-over of a job to one of them. The program asks the system's
// printing service (CUPS); tests give their own.
class IPrinterService {
public:
    virtual ~IPrinterService() = default;

    // Reads the list afresh, so that printers added and a default changed
    // since the last look are seen.
    virtual void refresh() = 0;
    // The printers' names, in the system's order.
    virtual QStringList printerTitles() const = 0;
    // The position of the system's default printer in printerTitles(); -1
    // when there is none.
    virtual int defaultPrinterIndex() const = 0;
    // Hands `pdf` to the printer named `title` as one job of one copy named
    // `jobName`. Raises std::runtime_error with the printing system's own
    // reason (UTF-8) when the job is not taken (for a queue that rejects
    // jobs, the reason its administrator gave where there is one), and
    // PrintCancelled when the user declined to give a password.
    virtual JobReceipt submitJob(const QString& title, const QString& jobName, const QByteArray& pdf) = 0;
};

// The system's printers, asked through a connection of our own to the CUPS
// server the desktop names at the time of each call (it may have started,
// stopped or moved since the last). Each call, from name resolution to its
// last answer, gives up once `bound` has passed, so that a server that does
// not answer, or answers a byte at a time, cannot hold the window for long:
// the list is then empty, and the job is refused with a timeout. A queue
// that asks for a password asks through `askCredentials` (the time spent
// there does not count); without it, such a queue refuses the job.
class SystemPrinterService final : public IPrinterService {
public:
    static constexpr std::chrono::milliseconds defaultBound { 5000 };

    explicit SystemPrinterService(
        std::chrono::milliseconds bound = defaultBound, CredentialsPrompt askCredentials = CredentialsPrompt())
        : m_bound(bound), m_askCredentials(std::move(askCredentials))
    {
    }

    void refresh() override;
    QStringList printerTitles() const override { return m_titles; }
    int defaultPrinterIndex() const override { return m_defaultIndex; }
    JobReceipt submitJob(const QString& title, const QString& jobName, const QByteArray& pdf) override;

private:
    std::chrono::milliseconds m_bound;
    CredentialsPrompt m_askCredentials;
    QStringList m_titles;
    int m_defaultIndex = -1;
};
