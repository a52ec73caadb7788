#pragma once

// Small objects for the host tests: interfaces with their own identifiers and an object that reports
// when it is destroyed.

#include "host/iid.h"
#include "host/object.h"
#include "host/object_base.h"

namespace solvane::host::testing {

class IProbe : public IObject {
 public:
  static constexpr Iid kIid = ParseIid("11111111-0000-0000-0000-000000000001");
  virtual int Value() = 0;
};

class IOther : public IObject {
 public:
  static constexpr Iid kIid = ParseIid("11111111-0000-0000-0000-000000000002");
};

class CProbe : public Object<IProbe, IOther> {
 public:
  explicit CProbe(bool* pbDestroyed = nullptr, int nValue = 0) : m_pbDestroyed(pbDestroyed), m_nValue(nValue) {}
  ~CProbe() override {
    if (m_pbDestroyed) *m_pbDestroyed = true;
  }
  int Value() override { return m_nValue; }

  // The count as it stands, read by taking and releasing one.
  std::uint32_t Count() {
    AddRef();
    return Release();
  }

 private:
  bool* m_pbDestroyed;
  int m_nValue;
};

}  // namespace solvane::host::testing
