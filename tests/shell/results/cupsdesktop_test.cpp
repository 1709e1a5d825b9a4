// Printing as on a desktop: the program finds the print server the way a
// desktop program does (the default socket, localhost, client.conf), a
// queue asks for a password, a name server does not answer. Each test runs
// in the private session privatedesktop.h makes, which needs root; without
// it every test fails with the reason.
#include "resultsharness.h"

#include "cupsserver.h"
#include "errorreport.h"
#include "passwordform.h"
#include "printerform.h"
#include "printerservice.h"
#include "privatedesktop.h"
#include "reportfilling.h"
#include "reportlayout.h"
#include "testrunner.h"
#include "timedprinters.h"
#include "translation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

// Texts in failure messages as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The service's bound in these tests, and what a call may take beyond it on
// a loaded machine; the time the user takes over a question may exceed both.
constexpr std::chrono::milliseconds testBound { 1000 };
constexpr std::chrono::milliseconds slack { 500 };

// Answers the program's modal dialogs in turn, each with the next step;
// a dialog no step is left for is cancelled, so that nothing hangs.
class DialogScript {
public:
    using Step = std::function<void(QWidget&)>;

    explicit DialogScript(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    int answered() const { return m_next; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (m_next < m_steps.size()) {
            m_steps[m_next++](*modal);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ++m_next;
            dialog->reject();
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
};

// What the password dialog showed.
struct PasswordSeen {
    QString title;
    QString prompt;
    bool refusedShown = false;
    QString refusedText;
    QString user;
    bool hidden = false;
};

DialogScript::Step answerPassword(PasswordSeen& seen, const QString& user, const QString& password, bool ok = true)
{
    return [&seen, user, password, ok](QWidget& widget) {
        auto* form = qobject_cast<TPasswordForm*>(&widget);
        ASSERT_NE(form, nullptr) << widget.metaObject()->className();
        seen.title = form->windowTitle();
        seen.prompt = form->PromptLabel->text();
        seen.refusedShown = form->RefusedLabel->isVisibleTo(form);
        seen.refusedText = form->RefusedLabel->text();
        seen.user = form->UserEdit->text();
        seen.hidden = form->PasswordEdit->echoMode() == QLineEdit::Password;
        form->UserEdit->setText(user);
        form->PasswordEdit->setText(password);
        (ok ? form->OkButton : form->CancelButton)->click();
    };
}

DialogScript::Step okOnPrinter(int index)
{
    return [index](QWidget& widget) {
        auto* form = qobject_cast<TPrinterForm*>(&widget);
        ASSERT_NE(form, nullptr) << widget.metaObject()->className();
        form->PrintersComboBox->setCurrentIndex(index);
        form->AddButton->click();
    };
}

// Keeps a line typed on the controlling terminal and counts the lines the
// program reads from it, typing the next one each time, so that a program
// that asks there (libcups' own question: it writes to standard output and
// reads the terminal) gets an empty answer rather than waiting for ever.
class TerminalWatch {
public:
    TerminalWatch()
        : m_thread([this] { run(); })
    {
    }
    ~TerminalWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    int linesRead() const { return m_linesRead; }
    bool typed() const { return m_typed; }

private:
    static int pending()
    {
        int bytes = -1;
        ::ioctl(privatedesktop::terminalSide(), FIONREAD, &bytes);
        return bytes;
    }
    void run()
    {
        const int master = privatedesktop::terminal();
        if (master < 0 || privatedesktop::terminalSide() < 0)
            return;
        bool waiting = false;
        while (!m_stop) {
            if (!waiting) {
                (void)!::write(master, "\n", 1);
                // The line reaches the terminal a little after it is typed.
                for (int i = 0; i < 100 && pending() <= 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                waiting = pending() > 0;
                m_typed = m_typed || waiting;
            } else if (pending() == 0) {
                ++m_linesRead;
                waiting = false;
            }
            // The terminal's echo and whatever else was written to it.
            char buffer[256];
            pollfd p { master, POLLIN, 0 };
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN))
                (void)!::read(master, buffer, sizeof(buffer));
        }
    }

    std::atomic<bool> m_stop { false };
    std::atomic<int> m_linesRead { 0 };
    std::atomic<bool> m_typed { false };
    std::thread m_thread;
};

class CupsDesktopTest : public PrintableCandidateTest {
public:
    ~CupsDesktopTest() override
    {
        ::unsetenv("CUPS_SERVER");
        QFile::remove(QStringLiteral("/etc/cups/client.conf"));
    }

    void print()
    {
        runReported(dialogs, [this] { view->PrintActionExecute(); });
    }
};

#define ASSERT_PRIVATE_DESKTOP() ASSERT_EQ(privatedesktop::failure(), std::string())

TEST_F(CupsDesktopTest, AQueueThatAsksForAPasswordAsksInTheProgramsDialogAndNeverOnTheTerminal)
{
    ASSERT_PRIVATE_DESKTOP();
    CupsServer::Options options;
    options.queues = { QStringLiteral("Nómina"), QStringLiteral("Planta") };
    options.defaultQueue = QStringLiteral("Nómina");
    // Jobs on Nómina need a user of the system and the password; the rest
    // as on the other queues.
    options.extraConfiguration = QStringLiteral("<Policy password>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                                "  <Limit Print-Job Create-Job Send-Document>\n    AuthType Basic\n"
                                                "    Require valid-user\n    Order deny,allow\n  </Limit>\n"
                                                "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    CupsServer server(options);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    QString output;
    ASSERT_TRUE(server.run(QStringLiteral("lpadmin"),
        { QStringLiteral("-p"), QStringLiteral("Nómina"), QStringLiteral("-o"),
            QStringLiteral("printer-op-policy=password") },
        &output))
        << output.toStdString();
    TerminalWatch terminal;
    const passwd* me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    const QString tecnico = QString::fromUtf8(privatedesktop::user);
    const QString password = QString::fromUtf8(privatedesktop::password);

    // Two wrong passwords, then the right one. The server takes seconds to
    // refuse each: PAM waits 2 s after a failed login, give or take half,
    // and libcups tries a password once more before it asks again. All of
    // it together is beyond the bound, each wait after an answer is not
    // (with a bound a little above the 6 s such a wait can reach).
    SystemPrinterService refusing(std::chrono::milliseconds(6500), printerCredentialsDialog(&window));
    view->setPrinterService(&refusing);
    PasswordSeen first, second, third;
    {
        DialogScript script({ okOnPrinter(0), answerPassword(first, tecnico, QStringLiteral("equivocada")),
            answerPassword(second, tecnico, QStringLiteral("ñandú-2025")), answerPassword(third, tecnico, password) });
        print();
        EXPECT_EQ(script.answered(), 4);
    }
    // As the program has it from here on.
    view->setPrinterService(nullptr);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(first.title, QStringLiteral("Contraseña"));
    EXPECT_EQ(first.prompt, QStringLiteral("La impresora «Nómina» pide usuario y contraseña."));
    EXPECT_FALSE(first.refusedShown);
    EXPECT_EQ(first.user, QString::fromLocal8Bit(me->pw_name));
    EXPECT_TRUE(first.hidden);
    EXPECT_TRUE(second.refusedShown);
    EXPECT_EQ(second.refusedText, QStringLiteral("El servidor de impresión ha rechazado el usuario o la contraseña."));
    EXPECT_EQ(second.prompt, first.prompt);
    EXPECT_EQ(second.user, tecnico);
    EXPECT_TRUE(third.refusedShown);
    ASSERT_EQ(server.documents().size(), 1);
    EXPECT_EQ(server.jobAttribute(1, QStringLiteral("job-originating-user-name")), tecnico);

    // Cancel ends the print without a word; the queue without a password
    // prints as before.
    PasswordSeen cancelled;
    {
        DialogScript script({ okOnPrinter(0), answerPassword(cancelled, tecnico, QString(), false) });
        print();
        EXPECT_EQ(script.answered(), 2);
    }
    EXPECT_FALSE(cancelled.refusedShown);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(server.documents().size(), 1);
    {
        DialogScript script({ okOnPrinter(1) });
        print();
        EXPECT_EQ(script.answered(), 1);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(server.documents().size(), 2);
    // The time the user takes over the question does not count against the
    // bound of the service's waits.
    SystemPrinterService printers(testBound, printerCredentialsDialog(&window));
    view->setPrinterService(&printers);
    PasswordSeen slow;
    {
        DialogScript script(
            { okOnPrinter(0), [&](QWidget& widget) {
                 QTimer::singleShot(testBound + slack, &widget,
                     [&slow, &widget, step = answerPassword(slow, tecnico, password)] { step(widget); });
             } });
        print();
        EXPECT_EQ(script.answered(), 2);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(slow.refusedShown);
    EXPECT_EQ(server.documents().size(), 3);

    // The watch had its line on the terminal the whole time, and nobody
    // read it.
    EXPECT_TRUE(terminal.typed());
    EXPECT_EQ(terminal.linesRead(), 0);
}

TEST(PasswordFormTest, SpeaksTheInterfaceLanguage)
{
    struct Case {
        bool english;
        QString title, prompt, refused, user, password;
    };
    for (const Case& c : { Case { false, QStringLiteral("Contraseña"),
                               QStringLiteral("La impresora «Nómina» pide usuario y contraseña."),
                               QStringLiteral("El servidor de impresión ha rechazado el usuario o la contraseña."),
                               QStringLiteral("Usuario:"), QStringLiteral("Contraseña:") },
             Case { true, QStringLiteral("Password"),
                 QStringLiteral("The printer “Nómina” asks for a user name and password."),
                 QStringLiteral("The print server refused the user name or password."), QStringLiteral("User name:"),
                 QStringLiteral("Password:") } }) {
        SCOPED_TRACE(c.english);
        Translation::setEnglishInForce(c.english);
        TPasswordForm form(QStringLiteral("Nómina"), QStringLiteral("ana"), true);
        EXPECT_EQ(form.windowTitle(), c.title);
        EXPECT_EQ(form.PromptLabel->text(), c.prompt);
        EXPECT_EQ(form.RefusedLabel->text(), c.refused);
        QStringList labels;
        for (const QLabel* label : form.findChildren<QLabel*>())
            labels.append(label->text());
        EXPECT_TRUE(labels.contains(c.user)) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(labels.contains(c.password)) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form.UserEdit->text(), QStringLiteral("ana"));
    }
    Translation::setEnglishInForce(false);
}

TEST_F(CupsDesktopTest, ThePrintServerIsLookedForAfreshForEachListAndJob)
{
    ASSERT_PRIVATE_DESKTOP();
    SystemPrinterService printers(testBound);

    // Started before the server: nothing to list.
    printers.refresh();
    EXPECT_TRUE(printers.printerTitles().isEmpty());

    {
        CupsServer::Options options;
        options.queues = { QStringLiteral("Almacén"), QStringLiteral("Planta") };
        options.defaultQueue = QStringLiteral("Planta");
        options.listen = { QStringLiteral("/run/cups/cups.sock") };
        options.named = false;
        CupsServer server(options);
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        printers.refresh();
        EXPECT_EQ(printers.printerTitles(), (QStringList { QStringLiteral("Almacén"), QStringLiteral("Planta") }));
        EXPECT_EQ(printers.defaultPrinterIndex(), 1);
        EXPECT_NO_THROW(
            printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n")));
        EXPECT_EQ(server.documents().size(), 1);
    }
    // The socket has gone with its server; the next one listens on
    // localhost:631 only.
    QFile::remove(QStringLiteral("/run/cups/cups.sock"));
    {
        CupsServer::Options options;
        options.queues = { QStringLiteral("Taller") };
        options.listen = { QStringLiteral("localhost:631") };
        options.named = false;
        CupsServer server(options);
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        printers.refresh();
        EXPECT_EQ(printers.printerTitles(), QStringList { QStringLiteral("Taller") });
        EXPECT_NO_THROW(
            printers.submitJob(QStringLiteral("Taller"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n")));
        EXPECT_EQ(server.documents().size(), 1);
    }
}

// A name server that takes questions and never answers.
class SilentNameServer {
public:
    SilentNameServer()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(53);
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~SilentNameServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listening() const { return m_bound; }

private:
    int m_fd = -1;
    bool m_bound = false;
};

TEST_F(CupsDesktopTest, ANameServerThatDoesNotAnswerHoldsTheWindowNoLongerThanTheBound)
{
    ASSERT_PRIVATE_DESKTOP();
    SilentNameServer nameServer;
    ASSERT_TRUE(nameServer.listening()) << std::strerror(errno);
    SystemPrinterService system(testBound);
    TimedPrinters printers(system);
    view->setPrinterService(&printers);

    // The server's name from the environment, then from client.conf.
    for (const bool fromClientConf : { false, true }) {
        SCOPED_TRACE(fromClientConf);
        if (fromClientConf) {
            ::unsetenv("CUPS_SERVER");
            QFile conf(QStringLiteral("/etc/cups/client.conf"));
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
            conf.write("ServerName impresoras.oficina.example:631\n");
        } else {
            ::setenv("CUPS_SERVER", "impresoras.oficina.example:631", 1);
        }
        // As in a program started now.
        cupsSetServer(nullptr);

        bool listed = true;
        {
            DialogScript script({ [&](QWidget& widget) {
                auto* form = qobject_cast<TPrinterForm*>(&widget);
                ASSERT_NE(form, nullptr);
                listed = form->PrintersComboBox->count() > 0;
                form->CancelButton->click();
            } });
            print();
            ASSERT_EQ(script.answered(), 1);
        }
        EXPECT_FALSE(listed);
        EXPECT_THROW(printers.submitJob(QStringLiteral("Planta"), QStringLiteral("Informe"), QByteArray("%PDF-1.4\n")),
            std::runtime_error);
    }
    EXPECT_EQ(printers.calls(), 4);
    EXPECT_LT(printers.longest(), testBound + slack);
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    if (!privatedesktop::enter(status))
        return status;
    const int result = runTests(argc, argv);
    if (!privatedesktop::folder().empty())
        QDir(QString::fromStdString(privatedesktop::folder())).removeRecursively();
    return result;
}
