#pragma once
// Helpers that wait on the event loop with a deadline rather than a fixed sleep. The program's
// QApplication comes from the shared widget test set-up.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>
#include <string>

// Processes events until the condition holds or the time is up; true when it held
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Sets or clears QUILLMARK_ANSWER for a scope
class ScopedAnswer {
public:
    explicit ScopedAnswer(const char* value)
    {
        const char* old = std::getenv("QUILLMARK_ANSWER");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv("QUILLMARK_ANSWER", value, 1);
        else
            unsetenv("QUILLMARK_ANSWER");
    }
    ~ScopedAnswer()
    {
        if (m_had)
            setenv("QUILLMARK_ANSWER", m_old.c_str(), 1);
        else
            unsetenv("QUILLMARK_ANSWER");
    }

private:
    bool m_had = false;
    std::string m_old;
};
