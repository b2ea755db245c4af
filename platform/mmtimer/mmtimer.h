// Multimedia timer calls, as our own layer: timeSetEvent / timeKillEvent.
//
// All timers run on one timer thread, started on first use. Deadlines are absolute on the
// monotonic clock; callbacks never overlap (a callback due while another runs starts after it).
// A callback may kill its own timer and create a new one; a timer created from inside a callback
// counts its first period from the scheduled time of the running callback, so re-arming each tick
// keeps a steady period without drift.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using DWORD_PTR = std::uintptr_t;
using MMRESULT = UINT;

using LPTIMECALLBACK = void (*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

extern "C" {
// Returns the timer's identifier (never 0), or 0 when it cannot be created (delay 0, no callback).
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                      UINT fuEvent);
// TIMERR_NOERROR, or TIMERR_NOCANDO for an identifier that names no live timer (nor one whose
// callback is still running). After it returns the timer's callback is not started again; called
// from another thread it first waits for a callback of that timer already running, so the
// callback's user data may be freed once it returns. Safe to call from inside any callback (there
// it does not wait).
MMRESULT timeKillEvent(UINT uTimerID);
}
