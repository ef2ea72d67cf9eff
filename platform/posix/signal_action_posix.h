// Taking over a signal only where it has its default action, for POSIX
// systems: a signal the user ignored (nohup) or one the program handles
// itself stays as it is.
#pragma once

#include <signal.h>

/// Sets `action` for `number` if it has its default action, keeping the
/// one it had in `previous`; whether it was taken.
inline bool TakeIfDefault(int number, const struct sigaction& action, struct sigaction& previous) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return false;
    return sigaction(number, &action, &previous) == 0;
}
