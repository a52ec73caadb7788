/*
 * Keeps the list of planned failures and decides for a call whether one of them replaces it. Add
 * resolves the target object to its key once, and Check compares that key, counts the call and
 * runs the hook after letting go of the lock.
 */
#include "sim/outlook/faults.h"

#include <stdexcept>

#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

// The length test comes first, so full[kind.size()] is in range and no text can hide between kind
// and member.
bool Names(std::string_view full, std::string_view kind, std::string_view member) {
  return full.size() == kind.size() + 1 + member.size() && full.starts_with(kind) && full[kind.size()] == '.' &&
         full.ends_with(member);
}

}  // namespace

void CFaultPlan::Add(const SFault& fault) {
  const void* pKey = nullptr;
  if (fault.Instance) {
    pKey = EntityKey(fault.Instance);
    if (!pKey) throw std::invalid_argument("fault instance is not an object of the simulated Outlook");
  }
  std::lock_guard lock(m_mutex);
  m_arrFaults.push_back({fault.Member, fault.Result, fault.NthCall, pKey, fault.Hook});
}

void CFaultPlan::Clear() {
  std::lock_guard lock(m_mutex);
  m_arrFaults.clear();
}

std::optional<host::Status> CFaultPlan::Check(std::string_view kind, std::string_view member, const void* pKey) {
  std::optional<host::Status> result;
  std::function<void()> hook;
  {
    std::lock_guard lock(m_mutex);
    // Every matching fault counts the call, so n-th call faults keep their meaning when others apply too.
    for (SArmed& armed : m_arrFaults) {
      if (!Names(armed.Member, kind, member) || (armed.Key && armed.Key != pKey)) continue;
      ++armed.Calls;
      // The first fault added wins. With an every-call fault ahead of one for the second call, the
      // latter still counts to 2 but its result is passed over.
      if (!result && (armed.NthCall == 0 || armed.NthCall == armed.Calls)) {
        result = armed.Result;
        // The hook is copied so that it can itself call Add or Clear, which take the same lock.
        hook = armed.Hook;
      }
    }
  }
  if (hook) hook();
  return result;
}

}  // namespace solvane::sim
