// Only in the test build of the station: provokes a fault of the program
// while it runs, so the status-saving report can be watched from outside.
#pragma once

namespace qx::tk {
class Toolkit;
}

namespace qx::testing {

// QX_TEST_FAULT_FILE names a file; once it appears, the next idle call
// faults as its first word says: "signal" (SIGSEGV), "throw" (an
// uncaught exception), "abort" (std::abort) or "quit" (SIGQUIT). The state files' save then leaves a file "saved"
// beside it.
void ArmFaultTrigger(tk::Toolkit& tk);

}  // namespace qx::testing
