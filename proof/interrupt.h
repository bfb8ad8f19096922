// SIGINT and SIGTERM stop the run between two boxes: the handler only records
// the signal, and the bisection and the statement loop poll for it.
#pragma once

// Installs the handler for both signals (without restarting interrupted
// reads, so that a pause waiting for Enter returns at once).
void InstallInterruptHandlers();

// The signal received since the handlers were installed, 0 if none.
int InterruptSignal();

// Forgets a received signal (for tests).
void ClearInterrupt();
