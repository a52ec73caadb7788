#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/clipboard.h"
#include "ui/dialog.h"
#include "ui/worker.h"

namespace solvane::ui {

enum class MessageIcon { kWarning, kError, kInformation, kQuestion };
enum class MessageButtons { kOk, kYesNoCancel };

struct SMessageBox {
  std::u16string_view text;
  std::u16string_view caption;
  MessageIcon icon;
  MessageButtons buttons;
};

// File dialog options, combined with |.
struct FileDialogOption {
  enum : std::uint32_t {
    kNone = 0,
    kFileMustExist = 1u << 0,
    kPathMustExist = 1u << 1,
    kHideReadOnly = 1u << 2,    // no read-only check box
    kOverwritePrompt = 1u << 3, // asks before replacing an existing file
    kCreatePrompt = 1u << 4,    // asks before creating a new file
  };
};

struct SFileDialog {
  // Pairs of description and pattern, each part ended by '|': u"Text Files(*.txt)|*.txt|".
  std::u16string_view filter;
  std::u16string_view defaultExtension;  // added, after a '.', to a chosen name that has no extension
  std::u16string_view initialName;
  std::u16string_view title;  // empty: the dialog's own title
  std::uint32_t options = FileDialogOption::kNone;
  std::size_t maxPathUnits = 260;  // a longer choice fails like a cancel
};

// The user-interface port: modal windows, message boxes, file dialogs, the clipboard, the wait cursor
// and the gathering worker's thread. Called on the UI thread only, except ShowMessageBox with no owner,
// which a worker may call from its own thread.
class Ui {
 public:
  virtual ~Ui();

  // Shows the window and runs a nested message loop until the window ends; host events, timers of every
  // showing window and the user's actions are handled meanwhile. Returns the EndDialog result.
  virtual int RunModal(Dialog& dialog, const Owner& owner) = 0;

  // Returns the pressed button (kIdOk, kIdYes, kIdNo, kIdCancel) or kNoButton.
  virtual int ShowMessageBox(const SMessageBox& box, const Owner& owner) = 0;

  // The chosen full path, or nothing when the user cancelled.
  virtual std::optional<std::u16string> ChooseOpenFile(const SFileDialog& dialog, const Owner& owner) = 0;
  virtual std::optional<std::u16string> ChooseSaveFile(const SFileDialog& dialog, const Owner& owner) = 0;

  // Each clipboard step can fail on its own: obtaining memory (nothing), opening with no owner (nothing),
  // then the steps of Clipboard. Memory may be obtained before the clipboard is opened or emptied.
  virtual std::unique_ptr<ClipboardMemory> AllocateClipboardText(std::size_t units) = 0;
  virtual std::unique_ptr<Clipboard> OpenClipboard() = 0;

  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // Blocks the UI thread without handling messages.
  virtual void Pause(std::chrono::milliseconds duration) = 0;

  // Starts a thread running `body`; nothing when the thread cannot be created.
  virtual std::unique_ptr<Worker> StartWorker(std::function<void()> body) = 0;
};

}  // namespace solvane::ui
