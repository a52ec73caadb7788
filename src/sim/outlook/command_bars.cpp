/*
 * Models the command bars of an inspector window: finding and adding bars, adding custom buttons,
 * the built-in Paste command and the delivery of clicks. The window owns its bars and a bar its
 * buttons, while the pointers back up are plain ones; the store also lists the buttons of all
 * windows so that a click can reach those sharing a tag. Methods that touch a window first check,
 * under the store's lock, that it is still open. Code from outside, such as click handlers and the
 * clipboard function, is called with the lock released.
 */
#include "sim/outlook/command_bars.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/command_bar.h"
#include "host/command_bar_controls.h"
#include "host/object_base.h"
#include "sim/outlook/arguments.h"
#include "sim/outlook/connection_point.h"
#include "sim/outlook/mailbox.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;
using host::Variant;

// Office gives every control that is not built in the id 1.
constexpr std::int32_t kCustomControlId = 1;

// Reads shared state, so the caller must hold the store's lock, and keep it for as long as the
// answer has to stay true.
Status CheckOpen(const SInspector& window) { return window.Open ? host::status::Ok : host::status::Exception; }

class CSimButton : public CSimObject<SButton, host::ICommandBarButton, host::IConnectionPointContainer> {
 public:
  CSimButton(std::shared_ptr<SStore> spStore, std::shared_ptr<SButton> spButton)
      : CSimObject(std::move(spStore), kButtonKind, std::move(spButton)) {}

  // Only the window is checked. Unlike IsClickable, this lets a disabled or hidden button be
  // clicked from code.
  Status Execute() override {
    return Run("Execute", [&] {
      {
        std::lock_guard lock(Store().Mutex);
        const Status st = CheckOpen(*Record().Bar->Window);
        if (host::Failed(st)) return st;
      }
      // Must come after the block above has released the lock: RaiseClick takes it itself and then
      // runs handlers, which may call back into these objects.
      RaiseClick(StorePtr(), Record());
      return host::status::Ok;
    });
  }

  Status put_BeginGroup(bool value) override { return Set("put_BeginGroup", &SButtonInfo::BeginGroup, value); }
  Status put_Style(std::int32_t value) override { return Set("put_Style", &SButtonInfo::Style, value); }
  Status put_Caption(const std::u16string& value) override { return Set("put_Caption", &SButtonInfo::Caption, value); }
  Status put_TooltipText(const std::u16string& value) override {
    return Set("put_TooltipText", &SButtonInfo::TooltipText, value);
  }
  Status put_Tag(const std::u16string& value) override { return Set("put_Tag", &SButtonInfo::Tag, value); }
  Status put_Enabled(bool value) override { return Set("put_Enabled", &SButtonInfo::Enabled, value); }
  Status put_Visible(bool value) override { return Set("put_Visible", &SButtonInfo::Visible, value); }

  Status FindConnectionPoint(const host::Iid& events, Ref<host::IConnectionPoint>& out) override {
    // The button's own event list is passed, so a connection belongs to this one button even when
    // others share its tag.
    return Run(
        "FindConnectionPoint",
        [&] { return sim::FindConnectionPoint(StorePtr(), Data(), &SButton::Events, Key(), events, out); }, out);
  }

 private:
  // Writes one field, chosen by the member pointer, with the check and the write under one lock.
  // When the window is closed the button stays as it was and the caller gets the failure.
  template <class T, class V>
  Status Set(std::string_view member, T SButtonInfo::*pField, const V& value) {
    return Run(member, [&] {
      std::lock_guard lock(Store().Mutex);
      const Status st = CheckOpen(*Record().Bar->Window);
      if (host::Succeeded(st)) Record().Info.*pField = value;
      return st;
    });
  }
};

// The window's built-in Paste command.
class CSimPaste : public CSimObject<SInspector, host::ICommandBarControl> {
 public:
  // The record is the window, since pasting acts on the window's mail and Paste has no button
  // record of its own.
  CSimPaste(std::shared_ptr<SStore> spStore, std::shared_ptr<SInspector> spWindow)
      : CSimObject(std::move(spStore), "CommandBarControl", std::move(spWindow)) {}

  Status Execute() override {
    return Run("Execute", [&] {
      // The function is copied out so that it can run without the lock; it may be replaced in the
      // store meanwhile without harm to this call.
      std::function<std::optional<std::u16string>()> clipboard;
      {
        std::lock_guard lock(Store().Mutex);
        const Status st = CheckOpen(Record());
        if (host::Failed(st)) return st;
        clipboard = Store().Clipboard;
      }
      const std::optional<std::u16string> text = clipboard ? clipboard() : std::nullopt;
      std::lock_guard lock(Store().Mutex);
      // Fetched only now, after the clipboard call, so the mail used is the one the window has at
      // this moment.
      SMail* pMail = Record().Mail.get();
      // No text, a window without a mail and a mail that cannot be written all end in Ok with
      // nothing inserted.
      if (text && pMail && host::Succeeded(CheckWritable(*pMail))) InsertAtCursor(*pMail, *text);
      return host::status::Ok;
    });
  }
};

class CSimControls : public CSimObject<SCommandBar, host::ICommandBarControls> {
 public:
  CSimControls(std::shared_ptr<SStore> spStore, std::shared_ptr<SCommandBar> spBar)
      : CSimObject(std::move(spStore), "CommandBarControls", std::move(spBar)) {}

  Status Add(const Variant& type, const Variant& id, const Variant& parameter, const Variant& before,
             const Variant& temporary, Ref<host::ICommandBarControl>& out) override {
    return Run(
        "Add",
        [&] {
          // The button is filled in privately and joins the bar only when all arguments have
          // passed, so a failed call leaves no trace.
          auto spButton = std::make_shared<SButton>();
          spButton->Info.Type = host::msoControlButton;
          std::int32_t nId = kCustomControlId;
          std::u16string strParameter;
          // Each argument is read only if those before it were good, so the first bad one decides
          // the status. Missing ones keep the defaults set above.
          Status st = OptionalInt(type, spButton->Info.Type);
          if (host::Succeeded(st)) st = OptionalInt(id, nId);
          // The text is checked for its kind but not stored.
          if (host::Succeeded(st)) st = OptionalText(parameter, strParameter);
          if (host::Succeeded(st)) st = OptionalBool(temporary, spButton->Info.Temporary);
          if (host::Failed(st)) return st;
          if (spButton->Info.Type != host::msoControlButton || nId != kCustomControlId) {
            return host::status::InvalidArg;  // only custom buttons are modelled
          }
          {
            std::lock_guard lock(Store().Mutex);
            SCommandBar& bar = Record();
            st = CheckOpen(*bar.Window);
            std::size_t nPosition = bar.Controls.size();
            // The count plus one is allowed so that a button can also go behind the last. With two
            // controls, 1 inserts in front, 3 appends and 4 is BadIndex; without `before` the
            // button is appended.
            if (host::Succeeded(st) && !before.IsMissing()) st = ToPosition(before, bar.Controls.size() + 1, nPosition);
            if (host::Failed(st)) return st;
            // A plain pointer, because a shared one would form a cycle with the bar's Controls and
            // neither would be freed.
            spButton->Bar = &bar;
            bar.Controls.insert(bar.Controls.begin() + static_cast<std::ptrdiff_t>(nPosition), spButton);
            // RaiseClick searches this list, not the bars, so a button missing from it would never
            // raise a click.
            Store().Buttons.push_back(spButton);
          }
          out = MakeButton(StorePtr(), std::move(spButton));
          return host::status::Ok;
        },
        out);
  }
};

class CSimCommandBar : public CSimObject<SCommandBar, host::ICommandBar> {
 public:
  CSimCommandBar(std::shared_ptr<SStore> spStore, std::shared_ptr<SCommandBar> spBar)
      : CSimObject(std::move(spStore), "CommandBar", std::move(spBar)) {}

  Status get_Controls(Ref<host::ICommandBarControls>& out) override {
    return Run(
        "get_Controls",
        [&] {
          {
            std::lock_guard lock(Store().Mutex);
            const Status st = CheckOpen(*Record().Window);
            if (host::Failed(st)) return st;
          }
          out = host::Make<CSimControls>(StorePtr(), Data());
          return host::status::Ok;
        },
        out);
  }

  Status put_Visible(bool value) override {
    return Run("put_Visible", [&] {
      std::lock_guard lock(Store().Mutex);
      const Status st = CheckOpen(*Record().Window);
      if (host::Succeeded(st)) Record().Visible = value;
      return st;
    });
  }
};

class CSimCommandBars : public CSimObject<SInspector, host::ICommandBars> {
 public:
  CSimCommandBars(std::shared_ptr<SStore> spStore, std::shared_ptr<SInspector> spWindow)
      : CSimObject(std::move(spStore), "CommandBars", std::move(spWindow)) {}

  Status get_Item(const Variant& index, Ref<host::ICommandBar>& out) override {
    return Run(
        "get_Item",
        [&] {
          // Bars are found by name alone; a number is a TypeMismatch, not a position.
          const std::u16string* pName = index.AsString();
          if (!pName) return host::status::TypeMismatch;
          std::shared_ptr<SCommandBar> spBar;
          {
            std::lock_guard lock(Store().Mutex);
            const Status st = CheckOpen(Record());
            if (host::Failed(st)) return st;
            spBar = FindBar(*pName);
          }
          if (!spBar) return host::status::InvalidArg;
          out = host::Make<CSimCommandBar>(StorePtr(), std::move(spBar));
          return host::status::Ok;
        },
        out);
  }

  Status Add(const Variant& name, const Variant& position, const Variant& menuBar, const Variant& temporary,
             Ref<host::ICommandBar>& out) override {
    return Run(
        "Add",
        [&] {
          auto spBar = std::make_shared<SCommandBar>();
          // Remembered because a missing name and an empty one leave the same empty text. Only the
          // missing one gets a made-up name below.
          const bool bNamed = !name.IsMissing();
          Status st = OptionalText(name, spBar->Name);
          if (host::Succeeded(st)) st = OptionalInt(position, spBar->Position);
          if (host::Succeeded(st)) st = OptionalBool(menuBar, spBar->MenuBar);
          if (host::Succeeded(st)) st = OptionalBool(temporary, spBar->Temporary);
          if (host::Failed(st)) return st;
          {
            std::lock_guard lock(Store().Mutex);
            SInspector& window = Record();
            st = CheckOpen(window);
            if (host::Failed(st)) return st;
            // The number is the count of bars plus one: with two bars in the window the new one is
            // "Custom 3".
            if (!bNamed) spBar->Name = u"Custom " + ToText(window.Bars.size() + 1);
            // Names stay unique within a window, which lets FindBar stop at its first match. A
            // made-up name has to pass this test as well.
            if (FindBar(spBar->Name)) return host::status::InvalidArg;
            spBar->Window = &window;
            window.Bars.push_back(spBar);
          }
          out = host::Make<CSimCommandBar>(StorePtr(), std::move(spBar));
          return host::status::Ok;
        },
        out);
  }

  Status FindControl(const Variant& type, const Variant& id, const Variant& tag, const Variant& visible,
                     Ref<host::ICommandBarControl>& out) override {
    return Run(
        "FindControl",
        [&] {
          // An empty optional here means either a missing argument or one that is no number; the
          // test below tells them apart and rejects the second.
          std::optional<std::int32_t> nType = type.IsMissing() ? std::nullopt : type.ToInt();
          std::optional<std::int32_t> nId = id.IsMissing() ? std::nullopt : id.ToInt();
          bool bVisibleOnly = false;
          if ((!type.IsMissing() && !nType) || (!id.IsMissing() && !nId) || (!tag.IsMissing() && !tag.AsString())) {
            return host::status::TypeMismatch;
          }
          const Status st = OptionalBool(visible, bVisibleOnly);
          if (host::Failed(st)) return st;
          // A missing criterion fits everything and the given ones must all fit. Tags are compared
          // exactly, with case.
          const auto matches = [&](std::int32_t nControlType, std::int32_t nControlId, std::u16string_view controlTag,
                                   bool bShown) {
            return (!nType || *nType == nControlType) && (!nId || *nId == nControlId) &&
                   (tag.IsMissing() || *tag.AsString() == controlTag) && (!bVisibleOnly || bShown);
          };

          // Held to the end, as the loops below work on references into the window's lists.
          std::lock_guard lock(Store().Mutex);
          const Status stOpen = CheckOpen(Record());
          if (host::Failed(stOpen)) return stOpen;
          // Paste counts as a visible button with an empty tag and is tried before the custom
          // ones. A search without criteria, or for the button type alone, therefore gives Paste,
          // while one for tag "x" passes on to the bars.
          if (matches(host::msoControlButton, host::kPasteControlId, u"", true)) {
            out = host::Make<CSimPaste>(StorePtr(), Data());
            return host::status::Ok;
          }
          for (const auto& spBar : Record().Bars) {
            for (const auto& spButton : spBar->Controls) {
              const SButtonInfo& info = spButton->Info;
              // A button counts as visible only if its bar is too.
              if (matches(info.Type, kCustomControlId, info.Tag, info.Visible && spBar->Visible)) {
                out = MakeButton(StorePtr(), spButton);
                return host::status::Ok;
              }
            }
          }
          // Finding nothing is not an error: the call succeeds and sets no object, so callers must
          // test the object and not just the status.
          return host::status::Ok;
        },
        out);
  }

 private:
  // The caller holds the store's lock. Names are compared with case, so "Tools" and "tools" are
  // two bars.
  std::shared_ptr<SCommandBar> FindBar(const std::u16string& strName) const {
    for (const auto& spBar : Record().Bars) {
      if (spBar->Name == strName) return spBar;
    }
    return nullptr;
  }

  // Decimal digits have the same values in char and char16_t, so widening them one by one is
  // enough.
  static std::u16string ToText(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }
};

}  // namespace

Ref<host::ICommandBars> MakeCommandBars(const std::shared_ptr<SStore>& spStore,
                                        std::shared_ptr<SInspector> spInspector) {
  return host::Make<CSimCommandBars>(spStore, std::move(spInspector));
}

// Makes a new object each time; objects for the same button share its record, so a caption set
// through one holds for all.
Ref<host::ICommandBarButton> MakeButton(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SButton> spButton) {
  return host::Make<CSimButton>(spStore, std::move(spButton));
}

// Takes the lock itself. The answer may be out of date once it returns, and RaiseClick does not
// ask again.
bool IsClickable(SStore& store, const SButton& button) {
  std::lock_guard lock(store.Mutex);
  return button.Bar->Window->Open && button.Bar->Visible && button.Info.Enabled && button.Info.Visible;
}

// Works in two steps: it gathers the connections under the lock, then calls them without it. A
// handler may thus add or remove connections or buttons without disturbing the loop, though such
// changes do not affect the click in progress.
void RaiseClick(const std::shared_ptr<SStore>& spStore, const SButton& clicked) {
  struct SCall {
    std::uint32_t Cookie;
    Ref<host::ICommandBarButtonEvents> Sink;
    // Shared ownership keeps sink and button alive until their turn, even if an earlier handler
    // disconnects or removes them.
    std::shared_ptr<SButton> Button;
  };
  std::vector<SCall> arrCalls;
  {
    std::lock_guard lock(spStore->Mutex);
    for (const auto& spButton : spStore->Buttons) {
      // Buttons with the same tag, in whatever window, all get the click. An empty tag links
      // nothing, or one click would reach every untagged button.
      const bool bShared = !clicked.Info.Tag.empty() && spButton->Info.Tag == clicked.Info.Tag;
      if (spButton.get() != &clicked && !bShared) continue;
      for (const auto& connection : spButton->Events.Connections) {
        arrCalls.push_back({connection.Cookie, connection.Sink, spButton});
      }
    }
  }
  // The calls were gathered button by button; sorting makes the cookie alone decide. Cookie 3 on
  // one button runs before cookie 5 on another, whichever was clicked.
  std::sort(arrCalls.begin(), arrCalls.end(), [](const SCall& a, const SCall& b) { return a.Cookie < b.Cookie; });
  bool bCancelDefault = false;
  for (const SCall& call : arrCalls) {
    // Each handler is given the button its connection was made on.
    const Ref<host::ICommandBarButton> spButton = MakeButton(spStore, call.Button);
    call.Sink->Click(spButton.Get(), bCancelDefault);
  }
}

}  // namespace solvane::sim
