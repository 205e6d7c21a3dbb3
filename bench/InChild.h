#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a forked child and gives back the number it reported, or -1
// when the child could not be started or reported nothing. Memory is measured
// this way so that nothing else this program did counts.
inline long RunInChild(const std::function<long()> &work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const long result = work();
        const ssize_t written = ::write(pipeEnds[1], &result, sizeof result);
        ::_exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    long result = -1;
    if (child < 0 || ::read(pipeEnds[0], &result, sizeof result) != ssize_t(sizeof result))
        result = -1;
    ::close(pipeEnds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return result;
}
