#pragma once

#include "cupsdeadline.h"
#include "printerservice.h"

#include <QString>

#include <cups/cups.h>

#include <chrono>
#include <string>

// A connection of our own to the CUPS server the desktop names now, every
// wait on which gives up once the deadline has passed. libcups' shared
// connection waits as long as the server does, and its helpers that look a
// printer up fall back on that connection, so only plain IPP requests and
// the list of destinations go out on this one. A password the server asks
// for is asked of the user through `prompt`, on the calling thread, for
// `printer`.
class CupsConnection {
public:
    CupsConnection(std::chrono::milliseconds bound, const CredentialsPrompt& prompt, QString printer);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Null when the server could not be reached.
    http_t* http() const { return m_http; }
    bool expired() const { return m_deadline.expired(); }
    // The user declined to give a password.
    bool cancelled() const { return m_cancelled; }

    // The reason of the last failure on this connection, in the printing
    // system's words where it has some.
    std::string failure() const;

private:
    static int goOn(http_t*, void* self);
    static const char* askPassword(const char*, http_t*, const char*, const char*, void* self);
    const char* ask();

    CupsDeadline m_deadline;
    const CredentialsPrompt& m_prompt;
    QString m_printer;
    http_t* m_http = nullptr;
    std::string m_connectFailure;
    int m_questions = 0;
    bool m_cancelled = false;
    std::string m_password;
};
