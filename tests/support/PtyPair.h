#pragma once
// Serial lines for tests: two connected pseudo-terminals made by socat, gone with the object.
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A pty pair made by socat: the test speaks on PathA, the peer on PathB.
class PtyPair {
public:
    PtyPair()
    {
        char dir[] = "/tmp/qm-pty-XXXXXX";
        m_dir = mkdtemp(dir);
        m_a = m_dir + "/a";
        m_b = m_dir + "/b";
        m_pid = fork();
        if (m_pid == 0) {
            const std::string a = "pty,raw,echo=0,link=" + m_a;
            const std::string b = "pty,raw,echo=0,link=" + m_b;
            execlp("socat", "socat", a.c_str(), b.c_str(), (char*)nullptr);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        struct stat st;
        while (std::chrono::steady_clock::now() < deadline &&
               (stat(m_a.c_str(), &st) != 0 || stat(m_b.c_str(), &st) != 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~PtyPair()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        unlink(m_a.c_str());
        unlink(m_b.c_str());
        rmdir(m_dir.c_str());
    }
    bool Ready() const
    {
        struct stat st;
        return stat(m_a.c_str(), &st) == 0 && stat(m_b.c_str(), &st) == 0;
    }
    const std::string& PathA() const { return m_a; }
    const std::string& PathB() const { return m_b; }

private:
    std::string m_dir, m_a, m_b;
    pid_t m_pid = -1;
};
