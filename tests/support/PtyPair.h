#pragma once
// Serial lines for tests: two connected pseudo-terminals made by socat, gone with the object.
//
// socat is ended with SIGKILL: it can lose a SIGTERM that arrives while it is still setting
// up, and then sits in select for good, with the test waiting for it. It also starts with
// nothing of the test's open files but /dev/null, and dies with the thread that made it: a
// test that crashes leaves no socat behind holding the test's output pipe open, which would
// keep CTest waiting for the end of that output until the test's time limit.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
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
        // Everything the child needs is made before the fork: between fork and exec a child of
        // a threaded program may only make plain system calls.
        const std::string a = "pty,raw,echo=0,link=" + m_a;
        const std::string b = "pty,raw,echo=0,link=" + m_b;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);  // the test died before the line was asked of the kernel
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close_range(3, ~0U, 0);
            execlp("socat", "socat", a.c_str(), b.c_str(), (char*)nullptr);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline && !Ready()) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;  // socat gave up (or is not installed): no line
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PtyPair()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        unlink(m_a.c_str());
        unlink(m_b.c_str());
        rmdir(m_dir.c_str());
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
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
