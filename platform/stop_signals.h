// The signals that ask the station to stop (SIGTERM, SIGINT, SIGHUP) do not
// end the process where it stands: they are noted and wake the poller, and
// the station then shuts down in its own order, so the layout, the settings
// and the TNCs' state are kept. A second stop signal ends the process at
// once, for a shutdown that hangs.
#pragma once

namespace qx::platform {

class Poller;

// Installs the handlers; the poller's Wait returns when one arrives.
void CatchStopSignals(Poller& poller);
// Back to the default actions (when the station no longer waits).
void ReleaseStopSignals();
// Notes a stop asked for some other way (the terminal went away), as if
// `signal` had arrived.
void NoteStop(int signal);
// A function the handler calls, async-signal-safe, just before a second
// stop signal ends the process, so that the terminal gets back what the
// station changed (nullptr: none).
void SetLastWords(void (*words)());
// The stop signal noted, or 0.
int StopSignal();
// Forgets a noted stop (tests).
void ClearStop();

}  // namespace qx::platform
