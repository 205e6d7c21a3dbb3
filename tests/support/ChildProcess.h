#pragma once

#include <QString>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// How a child process ended.
struct ChildEnd
{
    bool exited = false;
    int code = -1;  // exit code when it exited
    int signal = 0; // the signal that ended it otherwise

    bool succeeded() const { return exited && code == 0; }
    QString describe() const
    {
        return exited ? QStringLiteral("exit code %1").arg(code) : QStringLiteral("ended by signal %1").arg(signal);
    }
};

// Runs `work` in a child process: its return value becomes the exit code. The
// child is stopped by SIGALRM after `seconds`, so a call that blocks shows up
// as a signal instead of hanging the test.
inline ChildEnd RunInChild(const std::function<int()> &work, unsigned seconds = 20)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(work());
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
