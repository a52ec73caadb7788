// One-to-one sending to 10,000 recipients with no delay, next to the bare host operations each message
// needs, made by hand on a simulated Outlook of their own in the same iteration: the very calls the
// window makes (copy the template; read the subject, body format and body; put the personalised subject
// and body, the addressee and the delete flag; save; send), with texts made in advance. The ratio of
// the two times is the product's own cost per message. Two ways of driving the send window:
// - through the headless UI's modal loop on its virtual clock, as the tests and the demo run it: the
//   figure includes the headless UI's recording of every control change;
// - tick by tick on a view that keeps nothing: the product's own code and the simulated host alone,
//   which is what the overhead goal is about.
// Reported: messages per second of the window and of the bare operations, the ratio of their times, and
// the peak heap each reaches above where it started.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "discarding_view.h"
#include "heap_meter.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "sending/send_email_dlg.h"
#include "sending/send_email_template.h"
#include "settings/options.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace {

using namespace solvane;

constexpr std::size_t kRecipients = 10'000;

const sim::SNewMail kTemplate{.Subject = u"Spring offer for <%RECIPIENT_FIRST_NAME%>",
                              .Body = u"Dear <%RECIPIENT_FULL_NAME%>,\r\nyour spring offer is ready.\r\n"
                                      u"Address: <%RECIPIENT_EMAIL_ADDRESS%>"};

std::u16string AddressOf(std::size_t n) { return u"person" + std::u16string(n % 10 + 1, u'x') + u"@example.com"; }

// Seconds the work took and the peak heap it reached.
struct SMeasure {
  double seconds = 0;
  std::size_t peakBytes = 0;
};

template <class Work>
SMeasure Measure(Work&& work) {
  bench::ResetHeapPeak();
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), bench::HeapPeakSinceReset()};
}

// What the send command leaves for the send window: the saved template and the gathered list.
struct SSendWorld {
  SSendWorld() {
    addin.Application = outlook.Application();
    host::Ref<host::IMailItem> spTemplate = outlook.NewMail(kTemplate);
    spTemplate->Save();
    addin.TemplateItem = spTemplate;
    for (std::size_t n = kRecipients; n-- > 0;) {
      addin.RecipientList.AddFront(std::make_unique<SRecipientItem>(
          SRecipientItem{u"Person " + std::u16string(n % 10 + 1, u'x'), u"Person", std::u16string(n % 10 + 1, u'x'),
                         AddressOf(n), u"", nullptr}));
    }
  }

  sim::COutlook outlook;
  sim::CHeadlessUi ui;
  sim::CMemoryOs os;
  SOptions options;
  SAddinState addin;
  CSendEmailDlg dialog{addin, options, ui, os, static_cast<std::uint32_t>(kRecipients)};
};

// The window's host calls for the same messages, made by hand with nothing around them.
SMeasure SendByHand() {
  sim::COutlook outlook;
  const host::Ref<host::IMailItem> spTemplate = outlook.NewMail(kTemplate);
  spTemplate->Save();
  const std::u16string strSubject = u"Spring offer for Person";
  const std::u16string strBody = u"Dear Person x,\r\nyour spring offer is ready.\r\nAddress: person@example.com";
  return Measure([&] {
    for (std::size_t n = 0; n < kRecipients; ++n) {
      host::Ref<host::IObject> spObject;
      host::Ref<host::IMailItem> spCopy;
      spTemplate->Copy(spObject);
      spObject.QueryTo(spCopy);
      std::u16string strRead;
      std::int32_t nFormat = 0;
      spCopy->get_Subject(strRead);
      spCopy->put_Subject(strSubject);
      spCopy->get_BodyFormat(nFormat);
      spCopy->get_Body(strRead);
      spCopy->put_Body(strBody);
      spCopy->put_To(AddressOf(n));
      spCopy->put_DeleteAfterSubmit(true);
      spCopy->Save();
      spCopy->Send();
    }
  });
}

template <class RunWindow>
void CompareWithBareOperations(benchmark::State& state, RunWindow&& runWindow) {
  SMeasure window;
  SMeasure bare;
  for (auto _ : state) {
    SSendWorld world;
    const SMeasure run = Measure([&] { runWindow(world); });
    if (world.outlook.Deliveries().size() != kRecipients || !world.ui.Errors().empty()) {
      state.SkipWithError("the run did not send to everyone");
      return;
    }
    const SMeasure byHand = SendByHand();
    window = {window.seconds + run.seconds, run.peakBytes};
    bare = {bare.seconds + byHand.seconds, byHand.peakBytes};
    state.SetIterationTime(run.seconds);
  }
  const double dMessages = static_cast<double>(kRecipients * state.iterations());
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["messages_per_s"] = dMessages / window.seconds;
  state.counters["bare_messages_per_s"] = dMessages / bare.seconds;
  state.counters["overhead_ratio"] = window.seconds / bare.seconds;
  state.counters["peak_heap_MiB"] = static_cast<double>(window.peakBytes) / kMiB;
  state.counters["bare_peak_heap_MiB"] = static_cast<double>(bare.peakBytes) / kMiB;
}

void BM_SendWindowTicks(benchmark::State& state) {
  CompareWithBareOperations(state, [](SSendWorld& world) {
    bench::CDiscardingView view;
    world.dialog.OnInitDialog(view);
    for (std::size_t n = 0; n <= kRecipients; ++n) world.dialog.OnTimer(1, view);  // the last tick ends the run
  });
}
BENCHMARK(BM_SendWindowTicks)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SendWindowOverHeadlessUi(benchmark::State& state) {
  CompareWithBareOperations(state, [](SSendWorld& world) {
    world.ui.User().OnWindow(kIdSendEmailDlg).Wait(std::chrono::milliseconds{2 * kRecipients}).Click(kIdSendClose);
    world.ui.RunModal(world.dialog, ui::kNoOwner);
  });
}
BENCHMARK(BM_SendWindowOverHeadlessUi)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
