#pragma once

// The event interfaces the product's sinks implement: Outlook's ApplicationEvents, InspectorsEvents and
// InspectorEvents, and Office's _CommandBarButtonEvents. The firing side asks the connected sink for the
// interface and calls the typed member; on Windows the adapter maps each DISPID to that call. Events
// that are not listed here are accepted and ignored.

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"

namespace solvane::host {

class IInspector;
class ICommandBarButton;

class IApplicationEvents : public IObject {
 public:
  static constexpr Iid kIid = kIID_ApplicationEvents;
  static constexpr std::int32_t kDispItemSend = 0xF002;

  // The item is about to be sent; setting `cancel` stops the send.
  virtual void ItemSend(IObject* item, bool& cancel) = 0;
};

class IInspectorsEvents : public IObject {
 public:
  static constexpr Iid kIid = kIID_InspectorsEvents;
  static constexpr std::int32_t kDispNewInspector = 0xF001;

  virtual void NewInspector(IInspector* inspector) = 0;
};

class IInspectorEvents : public IObject {
 public:
  static constexpr Iid kIid = kIID_InspectorEvents;
  static constexpr std::int32_t kDispActivate = 0xF001;
  static constexpr std::int32_t kDispDeactivate = 0xF006;
  static constexpr std::int32_t kDispClose = 0xF008;

  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void Close() = 0;
};

class ICommandBarButtonEvents : public IObject {
 public:
  static constexpr Iid kIid = kIID_CommandBarButtonEvents;
  static constexpr std::int32_t kDispClick = 1;

  // Setting `cancelDefault` stops the control's built-in action.
  virtual void Click(ICommandBarButton* button, bool& cancelDefault) = 0;
};

}  // namespace solvane::host
