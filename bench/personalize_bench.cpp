// Personalising one copy: an HTML body of 100 K code units carrying 50 macros (escaped forms, a fifth of
// them split by the editor's grammar-mark span), as the send loop does for every recipient. Reported as
// copies per second, for the substitution alone (ReplaceMacros searching the body once per form, and the
// body compiled once into a CMacroTemplate that every copy joins with its values), and for PersonalizeItem
// on a copy of a simulated mail item (reading and writing the subject and the HTML body through the host
// port, through the texts compiled by the first copy, as the send loop does). The scaling run grows the
// body and its macros together to show that the cost of ReplaceMacros stays linear.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "host/mail_item.h"
#include "host/ref.h"
#include "macros/macro_table.h"
#include "sending/macro_template.h"
#include "sending/personalize_item.h"
#include "sending/replace_macros.h"
#include "sim/outlook/outlook.h"
#include "state/recipient_list.h"

namespace {

using namespace solvane;

constexpr std::size_t kMacrosPer100K = 50;

SRecipientItem Recipient() {
  SRecipientItem record;
  record.FullName = u"Mary Ann Lee";
  record.FirstName = u"Mary";
  record.LastName = u"Lee";
  record.EmailAddress = u"mary.lee@example.com";
  record.DistListName = u"Sales & Marketing";
  return record;
}

// About `nUnits` code units of HTML paragraphs with `nMacros` macros spread evenly through them.
std::u16string MakeHtmlBody(std::size_t nUnits, std::size_t nMacros) {
  static constexpr std::u16string_view kFiller =
      u"<p class=MsoNormal>Thank you for your order; the goods leave our store this week.</p>\r\n";
  std::u16string strBody = u"<html><body>\r\n";
  const std::size_t nGap = nUnits / (nMacros + 1);
  for (std::size_t n = 0; n < nMacros; ++n) {
    const std::size_t nUntil = strBody.size() + nGap;
    while (strBody.size() < nUntil) strBody += kFiller;
    const SMacro& macro = kMacros[n % kMacros.size()];
    strBody += n % 5 == 4 ? macro.Split : macro.Escaped;
  }
  while (strBody.size() < nUnits) strBody += kFiller;
  return strBody + u"</body></html>\r\n";
}

void BM_ReplaceMacrosHtml100K(benchmark::State& state) {
  const SRecipientItem record = Recipient();
  const std::u16string strTemplate = MakeHtmlBody(100 * 1024, kMacrosPer100K);
  for (auto _ : state) {
    std::u16string strBody = strTemplate;  // every copy starts from the template's body
    benchmark::DoNotOptimize(ReplaceMacros(strBody, record, kHtmlForms));
    benchmark::DoNotOptimize(strBody.data());
  }
  state.SetItemsProcessed(state.iterations());  // copies
  state.SetLabel("copies/s = items/s");
}
BENCHMARK(BM_ReplaceMacrosHtml100K);

void BM_MacroTemplateHtml100K(benchmark::State& state) {
  const SRecipientItem record = Recipient();
  const CMacroTemplate compiled(MakeHtmlBody(100 * 1024, kMacrosPer100K), kHtmlForms);
  for (auto _ : state) {
    std::u16string strBody;
    benchmark::DoNotOptimize(compiled.Replace(record, strBody));
    benchmark::DoNotOptimize(strBody.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("copies/s = items/s");
}
BENCHMARK(BM_MacroTemplateHtml100K);

// Each copy is made from the template, as the send loop does, outside the timed part, and removed after.
void BM_PersonalizeItemHtml100K(benchmark::State& state) {
  const SRecipientItem record = Recipient();
  sim::COutlook outlook;
  sim::SNewMail mail;
  mail.Subject = u"Your order, <%RECIPIENT_FIRST_NAME%>";
  mail.HTMLBody = MakeHtmlBody(100 * 1024, kMacrosPer100K);
  mail.BodyFormat = host::olFormatHTML;
  const host::Ref<host::IMailItem> spTemplate = outlook.NewMail(mail);
  SCompiledTexts compiled;
  for (auto _ : state) {
    state.PauseTiming();
    host::Ref<host::IObject> spObject;
    host::Ref<host::IMailItem> spCopy;
    if (host::Failed(spTemplate->Copy(spObject)) || host::Failed(spObject.QueryTo(spCopy))) {
      state.SkipWithError("the simulated copy failed");
      break;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(PersonalizeItem(*spCopy.Get(), record, compiled));
    state.PauseTiming();
    spCopy->Delete();  // a copy of a new item is new too, so this removes it for good
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("copies/s = items/s");
}
BENCHMARK(BM_PersonalizeItemHtml100K);

void BM_ReplaceMacrosScaling(benchmark::State& state) {
  const SRecipientItem record = Recipient();
  const auto nUnits = static_cast<std::size_t>(state.range(0));
  const std::u16string strTemplate = MakeHtmlBody(nUnits, kMacrosPer100K * nUnits / (100 * 1024));
  for (auto _ : state) {
    std::u16string strBody = strTemplate;
    benchmark::DoNotOptimize(ReplaceMacros(strBody, record, kHtmlForms));
    benchmark::DoNotOptimize(strBody.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceMacrosScaling)->RangeMultiplier(4)->Range(25 * 1024, 1600 * 1024)->Complexity(benchmark::oN);

}  // namespace
