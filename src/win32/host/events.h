#pragma once

#include "host/iid.h"
#include "host/object.h"
#include "win32/com_ptr.h"

namespace solvane::win32 {

// A COM event sink for one of the four event interfaces the product handles, which answers that
// interface's identifier and carries each event, by DISPID, to the product's sink as its typed call:
// the objects in the arguments become this adapter's host objects, a cancel flag passed by reference
// is written back. Events of other DISPIDs are accepted and ignored; an event whose arguments are
// missing or of the wrong type is refused without reaching the product; an exception from the
// product's handler is caught and answered with a failure. The sink holds a count on the product's
// sink until the host lets go of it. Nothing when the interface is not one of the four or the product's
// sink does not answer it.
ComPtr<IDispatch> MakeEventSink(const host::Iid& events, host::IObject* sink);

}  // namespace solvane::win32
