/*
 * Ties the cell buffer, the regions and the key input to one backend, and keeps track of the
 * current toolkit. Drawing only changes the buffer; Flush hands it to the backend, before the
 * input sleeps and after a resize.
 */
#include "toolkit/toolkit.h"

#include "platform/poller.h"
#include "toolkit/headless_backend.h"

namespace qx::tk {

namespace {
Toolkit* theToolkit = nullptr;
std::uint64_t lastSerial = 0;
}

Toolkit::Toolkit(Backend& backend) : Toolkit(backend, platform::ThePoller()) {}

Toolkit::Toolkit(Backend& backend, platform::Poller& poller) : backend_(backend), serial_(++lastSerial), input_(poller) {
  screen_.SetRows(backend_.Rows());
  input_.SetSource(backend_.Input());
  input_.Decoder().SetAltReported(backend_.ReportsAltKeys());
  input_.SetBeforeSleep([this] { Flush(); });
  backend_.onResize = [this](int rows) { Resized(rows); };
  theToolkit = this;
}

// The callbacks hold this toolkit's address, so they are detached here; the backend must still
// exist at this point.
Toolkit::~Toolkit() {
  backend_.onResize = nullptr;
  input_.SetSource(nullptr);
  if (theToolkit == this) theToolkit = nullptr;
}

Toolkit& TheToolkit() {
  if (theToolkit == nullptr) {
    // Code that draws before the screen is up draws into nowhere.
    static HeadlessBackend nowhere;
    static Toolkit fallback(nowhere);
    // The static is built only once, so later calls, after another toolkit has come and gone, must
    // set the pointer again.
    theToolkit = &fallback;
  }
  return *theToolkit;
}

bool HasToolkit() { return theToolkit != nullptr; }

void Toolkit::MarkRegions() {
  screen_.Owners().Fill(kFreeCell);
  regions_.MarkOwners(screen_.Owners());
}

void Toolkit::BuildOwnerMap() {
  if (buildOwnerMap_) buildOwnerMap_();
  else MarkRegions();
}

void Toolkit::RedrawAll() {
  if (redrawAll_) {
    redrawAll_();
    return;
  }
  screen_.ResetClip();
  {
    // The scope ends before the regions draw, so they start at the caller's write level.
    WriteLevelScope level(screen_, kFreeCell);
    screen_.Fill(screen_.Whole(), ' ', 0x07);
  }
  regions_.DrawAll();
}

void Toolkit::Register(Region* r) {
  regions_.Register(r);
  BuildOwnerMap();
}

void Toolkit::Unregister(Region* r) {
  regions_.Unregister(r);
  BuildOwnerMap();
}

void Toolkit::Flush() { backend_.Present(screen_, palette_, glyphs_); }

// The owner map is rebuilt before the redraw because writes are checked against it.
void Toolkit::Resized(int rows) {
  screen_.SetRows(rows);
  BuildOwnerMap();
  RedrawAll();
  Flush();
}

}  // namespace qx::tk
