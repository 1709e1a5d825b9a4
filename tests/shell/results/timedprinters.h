#pragma once

#include "printerservice.h"

#include <chrono>

// The system's printers, with the longest time one of their calls held the
// caller: what a wait on the printing system costs the window, apart from
// the window's own work.
class TimedPrinters final : public IPrinterService {
public:
    using Clock = std::chrono::steady_clock;

    explicit TimedPrinters(SystemPrinterService& printers)
        : m_printers(printers)
    {
    }

    void refresh() override
    {
        const Clock::time_point start = Clock::now();
        m_printers.refresh();
        note(start);
    }
    QStringList printerTitles() const override { return m_printers.printerTitles(); }
    int defaultPrinterIndex() const override { return m_printers.defaultPrinterIndex(); }
    JobReceipt submitJob(const QString& title, const QString& jobName, const QByteArray& pdf) override
    {
        const Clock::time_point start = Clock::now();
        try {
            const JobReceipt receipt = m_printers.submitJob(title, jobName, pdf);
            note(start);
            return receipt;
        } catch (...) {
            note(start);
            throw;
        }
    }

    Clock::duration longest() const { return m_longest; }
    int calls() const { return m_calls; }

private:
    void note(Clock::time_point start)
    {
        m_longest = std::max(m_longest, Clock::now() - start);
        ++m_calls;
    }

    SystemPrinterService& m_printers;
    Clock::duration m_longest {};
    int m_calls = 0;
};
