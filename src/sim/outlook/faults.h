#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/object.h"
#include "host/status.h"

namespace solvane::sim {

// One planned failure. Members are named "Kind.Member" after the interfaces: "MailItem.Save",
// "MailItem.get_Subject", "Recipients.Item", "Application.CreateItem", "Inspector.QueryInterface",
// "ConnectionPoint.Advise", "Threading.HandOver", "HandOver.Receive".
struct SFault {
  std::string Member{};
  // What the call returns, at once and without doing anything. A success status therefore makes the
  // call succeed and give no object (or an empty text, a zero number).
  host::Status Result = host::status::Fail;
  // 0: every matching call; n: only the n-th matching call made after the fault was added.
  std::uint32_t NthCall = 0;
  // Only calls on this simulated object (through any of the objects that stand for the same thing:
  // an item and its Recipients, a window and its CommandBars); nullptr: on every object.
  const host::IObject* Instance = nullptr;
  // Run on the calling thread, outside the plan's lock, each time the fault applies and before the call
  // returns: a test can make a call block there, as a host busy with a prompt would.
  std::function<void()> Hook{};
};

// The faults a test has planned. Every member of every simulated object asks the plan first; it is
// safe to consult from any thread.
class CFaultPlan {
 public:
  void Add(const SFault& fault);
  void Clear();

  // The result the member must return instead of running, if a fault applies to this call.
  std::optional<host::Status> Check(std::string_view kind, std::string_view member, const void* pKey);

 private:
  struct SArmed {
    std::string Member;
    host::Status Result;
    std::uint32_t NthCall;
    const void* Key;
    std::function<void()> Hook;
    std::uint32_t Calls = 0;
  };

  std::mutex m_mutex;
  std::vector<SArmed> m_arrFaults;
};

}  // namespace solvane::sim
