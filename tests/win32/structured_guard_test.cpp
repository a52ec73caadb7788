/*
 * Runs bodies that return, throw or fault through AtComBoundary and compares the HRESULT that
 * comes back, then tries RunGuarded and SolvaneGuardStops on their own. The boundary bodies come
 * from one parameter table. Each is run twice, with a plain call after each run, so that damage
 * left by a fault shows in a later call. The guard tests check the exception code handed back and
 * which codes are stopped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "faults.h"
#include "win32/com_boundary.h"

namespace solvane::win32 {
namespace {

struct SBoundaryCase {
  const char* name;
  std::function<HRESULT()> body;
  HRESULT hrExpected;
};

class Win32ComBoundaryTest : public ::testing::TestWithParam<SBoundaryCase> {};

// Whatever the body does, the caller gets a result, and the thread goes on working: its handler chain
// and stack are as they were, so a second call through the boundary behaves.
TEST_P(Win32ComBoundaryTest, GivesAResultAndLeavesTheThreadWorking) {
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(AtComBoundary(GetParam().body), GetParam().hrExpected) << "round " << round;
    // S_FALSE is a success code other than S_OK, so this also shows that a body's own result is
    // passed on and not flattened to S_OK.
    EXPECT_EQ(AtComBoundary([] { return S_FALSE; }), S_FALSE);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Win32ComBoundaryTest,
    ::testing::Values(SBoundaryCase{"Returns", [] { return S_OK; }, S_OK},
                      SBoundaryCase{"ReturnsAFailure", [] { return DISP_E_MEMBERNOTFOUND; }, DISP_E_MEMBERNOTFOUND},
                      SBoundaryCase{"RunsOutOfMemory", []() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY},
                      SBoundaryCase{"Throws", []() -> HRESULT { throw std::runtime_error("lost"); }, E_UNEXPECTED},
                      SBoundaryCase{"WritesThroughNull",
                                    []() -> HRESULT {
                                      testing::WriteThroughNull();
                                      // Reached only if the write did not fault; the S_OK would
                                      // then fail the comparison with E_UNEXPECTED.
                                      return S_OK;
                                    },
                                    E_UNEXPECTED},
                      SBoundaryCase{"RaisesAnError",
                                    []() -> HRESULT {
                                      ::RaiseException(0xE0534F4C, EXCEPTION_NONCONTINUABLE, 0, nullptr);
                                      return S_OK;
                                    },
                                    E_UNEXPECTED},
                      SBoundaryCase{"FaultsDeepInCallsWithCleanups",
                                    []() -> HRESULT {
                                      // Longer than the small-string buffer of the usual standard
                                      // libraries, so each level below holds heap memory whose
                                      // destructor is still due when the fault comes.
                                      const std::string strHeld(64, 'x');
                                      std::function<void(int)> descend = [&](int nLeft) {
                                        const std::string strLevel = strHeld + std::to_string(nLeft);
                                        // descend(20) goes through 21 levels, 20 down to 0, and
                                        // faults in the innermost one while 21 strLevel strings
                                        // and strHeld are alive.
                                        if (nLeft == 0) return testing::WriteThroughNull();
                                        descend(nLeft - 1);
                                      };
                                      descend(20);
                                      return S_OK;
                                    },
                                    E_UNEXPECTED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win32StructuredGuardTest, GivesTheCodeAndNestedGuardsStopTheirOwn) {
  DWORD dwInnerCode = 0;
  // Starts as the opposite of the expected answer, so the check below passes only if the inner
  // guard ran and returned false.
  bool bInnerReturned = true;
  auto outer = [&]() noexcept {
    auto inner = []() noexcept { ::RaiseException(0xE0000001, 0, 0, nullptr); };
    bInnerReturned = RunGuarded(inner, dwInnerCode);
    // Reached only if the inner guard stopped its own exception and control came back here. This
    // fault has another code, so the two guards' results cannot be mistaken for each other.
    testing::WriteThroughNull();
  };
  DWORD dwOuterCode = 0;
  EXPECT_FALSE(RunGuarded(outer, dwOuterCode));
  EXPECT_FALSE(bInnerReturned);
  EXPECT_EQ(dwInnerCode, 0xE0000001u);
  EXPECT_EQ(dwOuterCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));

  auto fine = []() noexcept {};
  // dwOuterCode still holds the access violation's code, so the zero checked next proves that a
  // run without an exception resets it.
  EXPECT_TRUE(RunGuarded(fine, dwOuterCode));
  EXPECT_EQ(dwOuterCode, 0u);
}

TEST(Win32StructuredGuardTest, StopsErrorsOnly) {
  // These three codes have both top bits set, which marks an error; the three below have 10, 01
  // and 00 there.
  for (const DWORD dwCode : {0xC0000005u, 0xC00000FDu, 0xE06D7363u}) EXPECT_TRUE(SolvaneGuardStops(dwCode));
  // A breakpoint, OutputDebugString's notice and GCC's own C++ throw go on to whoever handles them.
  for (const DWORD dwCode : {0x80000003u, 0x40010006u, 0x20474343u}) EXPECT_FALSE(SolvaneGuardStops(dwCode));
}

}  // namespace
}  // namespace solvane::win32
