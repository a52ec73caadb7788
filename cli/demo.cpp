/*
 * Runs one complete send against simulated Outlook, windows and file system, and prints what came
 * of it. RunDemo builds the world first: folders, address book, an open message window and the
 * user's scripted answers. It then triggers the send command and reads the results back from the
 * simulations. Nothing is asked of a real user, so the answers must be in place before the send
 * starts.
 */
#include "cli/demo.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/addin_state.h"
#include "sending/send_command.h"
#include "sending/send_email_template.h"
#include "settings/data_folder.h"
#include "settings/options.h"
#include "settings/options_template.h"
#include "sim/headless_ui.h"
#include "sim/memory_os.h"
#include "sim/outlook.h"
#include "text/utf8.h"

namespace solvane::cli {

namespace {

using namespace std::chrono_literals;

// Used both as the scripted user's choice of file and to read the report back, so the two cannot
// drift apart.
constexpr std::u16string_view kReportPath = u"/Users/user/Documents/Report.txt";

void Print(std::u16string_view text) {
  const std::string strBytes = text::ToUtf8(text);
  // Written by length, so the text needs no terminator and may hold any character.
  std::fwrite(strBytes.data(), 1, strBytes.size(), stdout);
  std::fputc('\n', stdout);
}

// ComposeMessage addresses these people and the list by the names given here, so a name changed
// here has to be changed on its To line too.
void SetUpAddressBook(sim::COutlook& outlook) {
  outlook.AddPerson(u"Ann Lee", u"ann.lee@example.com");
  outlook.AddPerson(u"Dr. Robert Novak", u"r.novak@example.org");
  outlook.AddPerson(u"Zo\u00EB M\u00FCller", u"zoe@example.com");
  outlook.AddDistributionList(u"Sales Team", {u"Dr. Robert Novak", u"Ann Lee"});
}

// Ann is on the To line herself, in the list, and once more by her address in capitals.
sim::SNewMail ComposeMessage() {
  return {.Subject = u"Spring offer for <%RECIPIENT_FIRST_NAME%>",
          .Body = u"Dear <%RECIPIENT_FULL_NAME%>,\r\nyour spring offer is ready.\r\n"
                  u"Address: <%RECIPIENT_EMAIL_ADDRESS%>\r\nList: <%DISTRIBUTION_LIST_NAME%>",
          .To = u"Ann Lee; Sales Team; Zo\u00EB M\u00FCller; ANN.LEE@Example.com"};
}

// What the user does: OK in Options; in the send window, once the run is over, Save Report and Close.
void ScriptUser(sim::ScriptedUser& user) {
  user.OnWindow(kIdOptionsDlg).Click(kIdOptionsOk);
  user.OnWindow(kIdSendEmailDlg).Wait(1s).Click(kIdSendSaveReport).Click(kIdSendClose);
  user.ChooseFile(std::u16string(kReportPath));
}

void PrintMessage(const sim::SNewMail& mail) {
  Print(u"The message, to " + mail.To + u":");
  Print(u"Subject: " + mail.Subject);
  Print(mail.Body);
  Print(u"");
}

// Prints the mail as delivered, so the macros should appear here replaced by each recipient's own
// values.
void PrintDeliveries(const std::vector<sim::SDelivery>& deliveries) {
  Print(u"What each recipient received:");
  for (const sim::SDelivery& delivery : deliveries) {
    Print(u"");
    Print(u"To: " + delivery.Name + u" <" + delivery.Address + u">");
    Print(u"Subject: " + delivery.Mail.Subject);
    Print(delivery.Mail.Body);
  }
}

// An empty optional means that no file was found at the report's path.
void PrintReport(const std::optional<std::vector<std::uint8_t>>& bytes) {
  Print(u"");
  Print(u"The saved report, " + std::u16string(kReportPath) + u":");
  if (!bytes) {
    Print(u"(not saved)");
    return;
  }
  std::u16string strText;
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
    // Joins two bytes, low one first, into a UTF-16 unit: 41 00 becomes "A". The loop condition
    // leaves out an odd last byte.
    strText.push_back(static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8)));
  }
  Print(strText);
}

}  // namespace

int RunDemo() {
  sim::COutlook outlook;
  sim::HeadlessUi ui;
  sim::MemoryOs os;
  SOptions options;
  SAddinState state;
  // The folder of kReportPath, put in place before the scripted user saves there.
  os.Files().PutFolder(u"/Users/user/Documents");
  PrepareDataFolder(state, os);
  state.Application = outlook.Application();
  SetUpAddressBook(outlook);

  const sim::SNewMail message = ComposeMessage();
  PrintMessage(message);
  const host::Ref<host::IMailItem> spMessage = outlook.NewMail(message);
  const host::Ref<host::IInspector> spWindow = outlook.NewInspector(spMessage.Get());
  outlook.Activate(spWindow.Get());
  // Besides being activated in the simulation, the window is handed to the add-in's state, which
  // the send command receives.
  state.ActiveInspector = spWindow;
  ScriptUser(ui.User());

  // The results are read straight after this call, so the whole run, closing of the send window
  // included, has to be over when it returns.
  CSendCommand(state, options, ui, outlook.Threading(), os).OnSendClick();

  PrintDeliveries(outlook.Deliveries());
  PrintReport(os.Files().FileBytes(kReportPath));
  for (const sim::SBoxRecord& box : ui.Boxes()) Print(u"[" + box.caption + u"] " + box.text);
  const std::vector<std::string> errors = ui.Errors();
  for (const std::string& error : errors) std::fprintf(stderr, "demo: %s\n", error.c_str());
  // Errors the simulated interface collected decide the exit status, so a run that printed its
  // deliveries can still fail.
  return errors.empty() ? 0 : 1;
}

}  // namespace solvane::cli
