#pragma once

#include <array>

// The exit statuses of every batch command, one table for all of them, so the
// same mistake gets the same answer whichever command it is made with.
enum class ExitStatus : int
{
    Done = 0,
    Problems = 1,     // the check found problems, or nothing could be written
    UsageMistake = 2, // an unknown option, a missing or bad value, a document that cannot be read
};

struct ExitStatusMeaning
{
    ExitStatus status;
    const char *meaning; // as --help prints it
};

inline constexpr std::array<ExitStatusMeaning, 3> ExitStatusTable = {{
    {ExitStatus::Done, "done"},
    {ExitStatus::Problems, "the check found problems, or nothing could be written"},
    {ExitStatus::UsageMistake, "a usage mistake: an unknown option, a missing or bad value, or a document that "
                               "cannot be read"},
}};
