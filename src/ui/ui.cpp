/*
 * Defines the port classes' virtual destructors, so owners can delete through base pointers.
 */
#include "ui/ui.h"

namespace solvane::ui {

ClipboardMemory::~ClipboardMemory() = default;
Clipboard::~Clipboard() = default;
Worker::~Worker() = default;
Ui::~Ui() = default;

}  // namespace solvane::ui
