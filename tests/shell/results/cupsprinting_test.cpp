// Printing through a CUPS server of the test's own, with the program's own
// printer service: what reaches the queue, what a refused job shows, and a
// server that does not answer.
#include "resultsharness.h"

#include "cupsserver.h"
#include "errorreport.h"
#include "poppler.h"
#include "printerform.h"
#include "printerservice.h"
#include "reportfilling.h"
#include "reportlayout.h"
#include "timedprinters.h"
#include "translation.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The service's bound in these tests, and what a call may take beyond it on
// a loaded machine.
constexpr std::chrono::milliseconds testBound { 1000 };
constexpr std::chrono::milliseconds slack { 500 };

// What the destination dialog showed when it came up.
struct DialogSeen {
    bool shown = false;
    QStringList printers;
    QString selected;
    bool printerOption = false;
    bool fileOption = false;
};

// Answers the destination dialog once it is up, after noting what it shows.
void answerDestination(DialogSeen& seen, std::function<void(TPrinterForm&)> act)
{
    QTimer::singleShot(0, [&seen, act] {
        auto* form = qobject_cast<TPrinterForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen.shown = true;
        for (int i = 0; i < form->PrintersComboBox->count(); ++i)
            seen.printers.append(form->PrintersComboBox->itemText(i));
        seen.selected = form->PrintersComboBox->currentText();
        seen.printerOption = form->RadioButtonPrinter->isEnabled() && form->RadioButtonPrinter->isChecked();
        seen.fileOption = form->RadioButtonPDF->isChecked();
        act(*form);
    });
}

class CupsPrintingTest : public PrintableCandidateTest {
public:

    // Print, OK on the dialog as it comes (after `beforeOk`), reported as
    // the main window reports an action's failure.
    DialogSeen printWithOk(const std::function<void(TPrinterForm&)>& beforeOk = {})
    {
        DialogSeen seen;
        answerDestination(seen, [beforeOk](TPrinterForm& form) {
            if (beforeOk)
                beforeOk(form);
            form.AddButton->click();
        });
        runReported(dialogs, [this] { view->PrintActionExecute(); });
        return seen;
    }

    // The reason CUPS gives for a job on `queue`, as its own lp tells it.
    QString lpReason(const QString& queue)
    {
        QString output;
        EXPECT_FALSE(server.run(
            QStringLiteral("lp"), { QStringLiteral("-d"), queue, QCoreApplication::applicationFilePath() }, &output));
        // "lp: reason", the program's name as it was started.
        return output.section(QStringLiteral(": "), 1);
    }

    // The queue's names sort as CUPS lists them; the second is the default.
    CupsServer server { { QStringLiteral("Almacen"), QStringLiteral("Planta"), QStringLiteral("Taller") },
        QStringLiteral("Planta") };
};

TEST_F(CupsPrintingTest, TheQueueGetsOneCopyOfTwoA4PagesNamedAfterTheReport)
{
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    ASSERT_TRUE(onDetailPage());
    // A queue that prints two copies of a job that asks for none.
    ASSERT_TRUE(server.run(QStringLiteral("lpadmin"),
        { QStringLiteral("-p"), QStringLiteral("Planta"), QStringLiteral("-o"), QStringLiteral("copies-default=2") }));

    const DialogSeen seen = printWithOk();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(
        seen.printers, (QStringList { QStringLiteral("Almacen"), QStringLiteral("Planta"), QStringLiteral("Taller") }));
    EXPECT_EQ(seen.selected, QStringLiteral("Planta"));
    EXPECT_TRUE(seen.printerOption);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();

    const QStringList documents = server.documents();
    ASSERT_EQ(documents.size(), 1) << documents.join(QLatin1Char(' ')).toStdString();
    const QMap<QString, QString> info = poppler::info(documents[0]);
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")))
        << info.value(QStringLiteral("Page size")).toStdString();
    const QString text = poppler::text(documents[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Talleres Ibarra S.A."))) << text.toStdString();

    EXPECT_TRUE(server.jobAttribute(1, QStringLiteral("job-printer-uri")).endsWith(QStringLiteral("/printers/Planta")));
    EXPECT_EQ(server.jobAttribute(1, QStringLiteral("copies")), QStringLiteral("1"));
    EXPECT_EQ(server.jobAttribute(1, QStringLiteral("media")), QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(server.jobAttribute(1, QStringLiteral("job-name")), QStringLiteral("Informe TENVIK versión 7"));
}

TEST_F(CupsPrintingTest, ARefusedJobShowsThePrinterAndTheQueuesReasonOrCupsReason)
{
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    // Planta rejects jobs with the reason its administrator gave, Taller
    // without one: CUPS's own reason stands there.
    ASSERT_TRUE(server.run(QStringLiteral("cupsreject"),
        { QStringLiteral("-r"), QStringLiteral("Fuera de servicio hasta el lunes"), QStringLiteral("Planta") }));
    ASSERT_TRUE(server.run(QStringLiteral("cupsreject"), { QStringLiteral("Taller") }));
    QString cupsReason = lpReason(QStringLiteral("Taller"));
    ASSERT_FALSE(cupsReason.isEmpty());
    if (cupsReason.endsWith(QLatin1Char('.')))
        cupsReason.chop(1);

    struct Case {
        bool english;
        int printer;
        QString expected;
    };
    for (const Case& c :
        { Case { false, 1, QStringLiteral("No se puede imprimir en «Planta»: Fuera de servicio hasta el lunes.") },
            Case { true, 1, QStringLiteral("Cannot print on “Planta”: Fuera de servicio hasta el lunes.") },
            Case { false, 2, QStringLiteral("No se puede imprimir en «Taller»: %1.").arg(cupsReason) },
            Case { true, 2, QStringLiteral("Cannot print on “Taller”: %1.").arg(cupsReason) } }) {
        SCOPED_TRACE(c.expected.toStdString());
        Translation::setEnglishInForce(c.english);
        dialogs.messages.clear();
        printWithOk([&c](TPrinterForm& form) { form.PrintersComboBox->setCurrentIndex(c.printer); });
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, IDialogService::MessageKind::Error);
        EXPECT_EQ(dialogs.messages[0].text.toStdString(), c.expected.toStdString());
    }
    EXPECT_TRUE(server.documents().isEmpty());
    EXPECT_TRUE(onDetailPage());
}

TEST_F(CupsPrintingTest, AStoppedQueueTakesTheJobAndTheUserIsTold)
{
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    ASSERT_TRUE(server.run(QStringLiteral("cupsdisable"),
        { QStringLiteral("-r"), QStringLiteral("Sin papel en la bandeja 2"), QStringLiteral("Planta") }));
    ASSERT_TRUE(server.run(QStringLiteral("cupsdisable"), { QStringLiteral("Taller") }));

    struct Case {
        bool english;
        int printer;
        QString expected;
    };
    const QList<Case> cases {
        Case { false, 1,
            QStringLiteral(
                "La impresora «Planta» está detenida: Sin papel en la bandeja 2. El informe espera en su cola.") },
        Case { true, 1,
            QStringLiteral(
                "The printer “Planta” is stopped: Sin papel en la bandeja 2. The report waits in its queue.") },
        Case { false, 2, QStringLiteral("La impresora «Taller» está detenida. El informe espera en su cola.") },
        Case { true, 2, QStringLiteral("The printer “Taller” is stopped. The report waits in its queue.") },
        // A queue that prints says nothing.
        Case { false, 0, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Translation::setEnglishInForce(c.english);
        dialogs.messages.clear();
        printWithOk([&c](TPrinterForm& form) { form.PrintersComboBox->setCurrentIndex(c.printer); });
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, IDialogService::MessageKind::Information);
        EXPECT_EQ(dialogs.messages[0].text.toStdString(), c.expected.toStdString());
    }
    // Every job was taken: the stopped queues hold theirs.
    EXPECT_EQ(server.documents().size(), cases.size());
}

TEST_F(CupsPrintingTest, AServerThatDoesNotAnswerHoldsTheWindowNoLongerThanTheBound)
{
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    SystemPrinterService system(testBound);
    TimedPrinters printers(system);
    view->setPrinterService(&printers);

    // Stopped before the dialog: it comes as on a machine without printers.
    server.stop();
    DialogSeen seen;
    answerDestination(seen, [](TPrinterForm& form) { form.CancelButton->click(); });
    runReported(dialogs, [this] { view->PrintActionExecute(); });
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.printers.isEmpty());
    EXPECT_FALSE(seen.printerOption);
    EXPECT_TRUE(seen.fileOption);
    EXPECT_TRUE(dialogs.messages.empty());

    // Stopped after the list was read: the job is reported as not handed over.
    server.resume();
    seen = printWithOk([this](TPrinterForm&) { server.stop(); });
    EXPECT_EQ(seen.selected, QStringLiteral("Planta"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, IDialogService::MessageKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("No se puede imprimir en «Planta»: ")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_GT(dialogs.messages[0].text.size(), QStringLiteral("No se puede imprimir en «Planta»: .").size());

    EXPECT_EQ(printers.calls(), 3);
    EXPECT_LT(printers.longest(), testBound + slack);
}

// A server that answers a byte every tenth of a second and never finishes
// (for eight seconds, so that a program that waits for it ends too).
class TricklingServer {
public:
    TricklingServer()
    {
        sockaddr_in address {};
        if (!listenOnLoopback(m_listener, address, SOCK_NONBLOCK, 16))
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~TricklingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    void run()
    {
        std::vector<int> clients;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
        bool started = false;
        while (!m_stop && Clock::now() < end) {
            for (int fd; (fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                clients.push_back(fd);
                ++m_connections;
                ::send(fd, "HTTP/1.1 200 OK\r\nX-Slow: ", 25, MSG_NOSIGNAL);
            }
            for (int fd : clients)
                ::send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        (void)started;
        for (int fd : clients)
            ::close(fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_connections { 0 };
    std::thread m_thread;
};

TEST_F(CupsPrintingTest, AServerThatTricklesHoldsTheWindowNoLongerThanTheBound)
{
    TricklingServer trickler;
    ASSERT_GT(trickler.port(), 0);
    const QByteArray address = "127.0.0.1:" + QByteArray::number(trickler.port());
    ::setenv("CUPS_SERVER", address.constData(), 1);
    cupsSetServer(address.constData());
    SystemPrinterService system(testBound);
    TimedPrinters printers(system);
    view->setPrinterService(&printers);

    DialogSeen seen;
    answerDestination(seen, [](TPrinterForm& form) { form.CancelButton->click(); });
    runReported(dialogs, [this] { view->PrintActionExecute(); });
    ASSERT_TRUE(seen.shown);
    EXPECT_GE(trickler.connections(), 1);
    EXPECT_TRUE(seen.printers.isEmpty());
    EXPECT_TRUE(seen.fileOption);

    try {
        printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray(20000, 'x'));
        ADD_FAILURE() << "the job counts as taken";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), std::strerror(ETIMEDOUT));
    }
    EXPECT_EQ(printers.calls(), 2);
    EXPECT_LT(printers.longest(), testBound + slack);
}

// The descriptors this process has open.
int openDescriptors()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Whether this process's descriptors come back to `count` within a second:
// the test's own servers close their side of a connection a little after
// the program has closed its own.
bool descriptorsComeBackTo(int count)
{
    for (int i = 0; i < 100 && openDescriptors() != count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return openDescriptors() == count;
}

TEST(SystemPrinterServiceTest, AReportThatCannotBeWrittenForTheJobLeavesNoDescriptorOpen)
{
    // As the program does: a write past the file-size limit fails, and the
    // process goes on.
    struct sigaction ignore {
    }, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;

    SystemPrinterService printers(testBound);
    const QByteArray report(256 * 1024, '%');
    const int before = openDescriptors();
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::vector<std::string> failures;
    for (int i = 0; i < 5; ++i) {
        try {
            printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), report);
        } catch (const std::runtime_error& failure) {
            failures.emplace_back(failure.what());
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(failures, std::vector<std::string>(5, std::strerror(EFBIG)));
    EXPECT_EQ(openDescriptors(), before);
}

// A server that asks for a password on every request, until it is told to
// take no more connections: its queue of connections waiting to be accepted
// is then full, so that the kernel drops the next ones' first packet and
// their connect waits.
class AskingServer {
public:
    AskingServer()
    {
        sockaddr_in address {};
        if (!listenOnLoopback(m_listener, address, 0, 0))
            return;
        m_address = address;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~AskingServer()
    {
        stopTaking();
        for (int fd : m_fillers)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    int port() const { return m_port; }
    // Fills the queue of connections waiting to be accepted.
    void fill()
    {
        stopTaking();
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&m_address), sizeof(m_address));
            m_fillers.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

private:
    void stopTaking()
    {
        m_taking = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    void run()
    {
        while (m_taking) {
            pollfd p { m_listener, POLLIN, 0 };
            if (::poll(&p, 1, 20) != 1)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const char answer[] = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(client, answer, sizeof(answer) - 1, MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            // What the client still sends, until it closes.
            pollfd c { client, POLLIN, 0 };
            while (::poll(&c, 1, 200) == 1 && ::recv(client, buffer, sizeof(buffer), 0) > 0) { }
            ::close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    sockaddr_in m_address {};
    std::vector<int> m_fillers;
    std::atomic<bool> m_taking { true };
    std::thread m_thread;
};

TEST(SystemPrinterServiceTest, CancelOnAPasswordTheListAsksForEndsTheList)
{
    AskingServer server;
    ASSERT_GT(server.port(), 0);
    ::setenv("CUPS_SERVER", server.address().constData(), 1);
    int asked = 0;
    SystemPrinterService printers(testBound, [&](const QString&, const QString&, bool) {
        ++asked;
        return std::optional<PrinterCredentials>();
    });
    const int before = openDescriptors();
    // The list takes more than one request; the user is asked once.
    printers.refresh();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(printers.printerTitles().isEmpty());
    // A job: Cancel ends it as declined.
    EXPECT_THROW(printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n")),
        PrintCancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(descriptorsComeBackTo(before));
}

TEST(SystemPrinterServiceTest, AQuestionThatFailsEndsThePrintAsDeclined)
{
    AskingServer server;
    ASSERT_GT(server.port(), 0);
    ::setenv("CUPS_SERVER", server.address().constData(), 1);
    SystemPrinterService printers(
        testBound, [](const QString&, const QString&, bool) -> std::optional<PrinterCredentials> {
            throw std::runtime_error("no window to ask in");
        });
    // Nothing passes through libcups' own frames, which would be left
    // half-way with the connection and the request.
    EXPECT_THROW(printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n")),
        PrintCancelled);
}

TEST(SystemPrinterServiceTest, AServerThatStopsTakingConnectionsAfterAPasswordHoldsTheCallerNoLongerThanTheBound)
{
    AskingServer server;
    ASSERT_GT(server.port(), 0);
    ::setenv("CUPS_SERVER", server.address().constData(), 1);
    int asked = 0;
    Clock::time_point answered;
    SystemPrinterService printers(testBound, [&](const QString&, const QString&, bool) {
        ++asked;
        server.fill();
        answered = Clock::now();
        return std::optional<PrinterCredentials>(PrinterCredentials { QStringLiteral("ana"), QStringLiteral("x") });
    });
    try {
        printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n"));
        ADD_FAILURE() << "the job counts as taken";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), std::strerror(ETIMEDOUT));
    }
    // libcups' own wait for the new connection is 30 s.
    const auto afterAnswer = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - answered);
    EXPECT_EQ(asked, 1);
    EXPECT_LT(afterAnswer, testBound + slack) << afterAnswer.count() << " ms";
}

TEST(SystemPrinterServiceTest, AServerThatIsNotThereIsReportedWithTheSystemsReason)
{
    // A port nobody listens on; a socket file its server left behind; a
    // socket path with nothing there.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray stale = QFile::encodeName(folder.filePath(QStringLiteral("cups.sock")));
    const int left = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un local {};
    local.sun_family = AF_UNIX;
    std::strncpy(local.sun_path, stale.constData(), sizeof(local.sun_path) - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    ::close(left);

    struct Case {
        QByteArray server;
        int reason;
    };
    for (const Case& c : { Case { "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)), ECONNREFUSED },
             Case { stale, ECONNREFUSED },
             Case { QFile::encodeName(folder.filePath(QStringLiteral("none.sock"))), ENOENT } }) {
        SCOPED_TRACE(c.server.toStdString());
        ::setenv("CUPS_SERVER", c.server.constData(), 1);
        SystemPrinterService printers(testBound);
        try {
            printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n"));
            ADD_FAILURE() << "the job counts as taken";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), std::strerror(c.reason));
        }
    }
    ::close(probe);
}

// A server that takes the start of a job and hangs up, as a server that is
// restarted while a job comes in does: closed, or reset.
class HangingUpServer {
public:
    explicit HangingUpServer(bool reset)
        : m_reset(reset)
    {
        sockaddr_in address {};
        if (!listenOnLoopback(m_listener, address, 0, 16))
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~HangingUpServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    int port() const { return m_port; }

private:
    void run()
    {
        for (int client; (client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            std::string request;
            char buffer[8192];
            while (request.size() < 50000) {
                if (request.find("Expect: 100-continue") != std::string::npos
                    && request.find("\r\n\r\n") != std::string::npos && !m_continued) {
                    ::send(client, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
                    m_continued = true;
                }
                const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (m_reset) {
                const linger now { 1, 0 };
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &now, sizeof(now));
            }
            ::close(client);
            m_continued = false;
        }
    }

    bool m_reset;
    bool m_continued = false;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

TEST(SystemPrinterServiceTest, AServerThatHangsUpDuringAJobIsReportedAsSuch)
{
    for (const bool reset : { false, true }) {
        SCOPED_TRACE(reset);
        HangingUpServer server(reset);
        ASSERT_GT(server.port(), 0);
        ::setenv("CUPS_SERVER", server.address().constData(), 1);
        SystemPrinterService printers(testBound);
        const int before = openDescriptors();
        try {
            printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray(4 * 1024 * 1024, '%'));
            ADD_FAILURE() << "the job counts as taken";
        } catch (const std::runtime_error& failure) {
            // Not the library's own word for "nothing went wrong".
            const std::string reason = failure.what();
            EXPECT_TRUE(reason == std::strerror(EPIPE) || reason == std::strerror(ECONNRESET)) << reason;
        }
        EXPECT_TRUE(descriptorsComeBackTo(before));
    }
}

TEST(SystemPrinterServiceTest, ABoundSpentOnFindingTheServerLeavesNoUnboundedConnect)
{
    // A server whose queue of connections is full: a connect waits as long
    // as it is let.
    AskingServer server;
    ASSERT_GT(server.port(), 0);
    server.fill();
    ::setenv("CUPS_SERVER", server.address().constData(), 1);
    // Bounds so short that the address is found with less than a
    // millisecond left, often enough among these.
    for (int i = 0; i < 40; ++i) {
        SystemPrinterService printers(std::chrono::milliseconds(1 + i % 3));
        const Clock::time_point start = Clock::now();
        printers.refresh();
        EXPECT_LT(Clock::now() - start, slack);
    }
}

} // namespace
