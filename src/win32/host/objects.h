#pragma once

#include "host/address_entries.h"
#include "host/address_entry.h"
#include "host/application.h"
#include "host/command_bar.h"
#include "host/command_bar_button.h"
#include "host/command_bar_control.h"
#include "host/command_bar_controls.h"
#include "host/command_bars.h"
#include "host/contact_item.h"
#include "host/inspector.h"
#include "host/inspectors.h"
#include "host/items.h"
#include "host/mail_item.h"
#include "host/mapi_folder.h"
#include "host/namespace.h"
#include "host/recipient.h"
#include "host/recipients.h"
#include "host/ref.h"
#include "win32/com_ptr.h"

namespace solvane::win32 {

// The host objects of this adapter, each standing for one object of Outlook or Office that it calls
// through the object's IDispatch. Each takes its own reference on the object; none is made for null.

host::Ref<host::IApplication> MakeApplication(ComPtr<IDispatch> spDispatch);
host::Ref<host::INameSpace> MakeNameSpace(ComPtr<IDispatch> spDispatch);
host::Ref<host::IMAPIFolder> MakeMAPIFolder(ComPtr<IDispatch> spDispatch);
host::Ref<host::IItems> MakeItems(ComPtr<IDispatch> spDispatch);
host::Ref<host::IInspectors> MakeInspectors(ComPtr<IDispatch> spDispatch);
host::Ref<host::IInspector> MakeInspector(ComPtr<IDispatch> spDispatch);
host::Ref<host::IMailItem> MakeMailItem(ComPtr<IDispatch> spDispatch);
host::Ref<host::IContactItem> MakeContactItem(ComPtr<IDispatch> spDispatch);
host::Ref<host::IRecipients> MakeRecipients(ComPtr<IDispatch> spDispatch);
host::Ref<host::IRecipient> MakeRecipient(ComPtr<IDispatch> spDispatch);
host::Ref<host::IAddressEntry> MakeAddressEntry(ComPtr<IDispatch> spDispatch);
host::Ref<host::IAddressEntries> MakeAddressEntries(ComPtr<IDispatch> spDispatch);
host::Ref<host::ICommandBars> MakeCommandBars(ComPtr<IDispatch> spDispatch);
host::Ref<host::ICommandBar> MakeCommandBar(ComPtr<IDispatch> spDispatch);
host::Ref<host::ICommandBarControls> MakeCommandBarControls(ComPtr<IDispatch> spDispatch);
host::Ref<host::ICommandBarControl> MakeCommandBarControl(ComPtr<IDispatch> spDispatch);
host::Ref<host::ICommandBarButton> MakeCommandBarButton(ComPtr<IDispatch> spDispatch);
// An object whose kind is not known yet (an inspector's item, a copy): the caller asks it for the
// interface it needs.
host::Ref<host::IObject> MakeItem(ComPtr<IDispatch> spDispatch);

// Asks the host object for one of the object model's interfaces or for IConnectionPointContainer, and
// stands for what it answers: *ppv gets this adapter's object for it, with one count. Other identifiers
// give status::NoInterface without asking.
host::Status QueryHostInterface(IDispatch* pDispatch, const host::Iid& iid, void** ppv);

// This adapter's object for an object model interface that the host object is known to have (one that
// arrived from another thread): *ppv as for QueryHostInterface, without asking the host object.
host::Status WrapHostInterface(ComPtr<IDispatch> spDispatch, const host::Iid& iid, void** ppv);

}  // namespace solvane::win32
