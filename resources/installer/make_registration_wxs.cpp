// Writes the installer's registry rows, a WiX fragment with the one component "Registration", into the
// file named by its one argument: every key of the add-in's registration records, the module named in
// the installation folder. The package then writes, repairs and removes exactly what DllRegisterServer
// writes, as rows of its own rather than by running the module.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "addin/registration_records.h"
#include "text/markup.h"
#include "text/utf8.h"

namespace {

using solvane::SRegistrationKey;
using solvane::SRegistryValue;
using solvane::os::RegistryRoot;

std::string Escaped(std::u16string_view text) {
  std::u16string escaped;
  solvane::text::AppendMarkupEscaped(escaped, text);
  return solvane::text::ToUtf8(escaped);
}

std::string_view RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return "HKCR";
    case RegistryRoot::kCurrentUser: return "HKCU";
    case RegistryRoot::kLocalMachine: return "HKLM";
  }
  return "";
}

std::string Row(const SRegistrationKey& key, std::string_view name, std::string_view type, std::string_view value) {
  return "        <RegistryValue Root=\"" + std::string(RootName(key.Root)) + "\" Key=\"" + Escaped(key.Path) +
         "\" Name=\"" + std::string(name) + "\" Type=\"" + std::string(type) + "\" Value=\"" + std::string(value) +
         "\"/>\n";
}

// The rows of one key. Windows Installer's special names: "*" makes the key on install and removes it
// with everything below it on uninstall, as unregistration does; "+" makes a key that has no values.
std::string Rows(const SRegistrationKey& key) {
  std::string rows;
  if (key.bRemove) {
    rows += Row(key, "*", "string", "");
  } else if (key.Values.empty()) {
    rows += Row(key, "+", "string", "");
  }
  for (const SRegistryValue& value : key.Values) {
    if (const auto* pText = std::get_if<std::u16string>(&value.Data)) {
      rows += Row(key, Escaped(value.Name), "string", Escaped(*pText));
    } else {
      rows += Row(key, Escaped(value.Name), "integer", std::to_string(std::get<std::uint32_t>(value.Data)));
    }
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!-- Made by the build from the add-in's registration records. -->\n"
      "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n"
      "  <Fragment>\n"
      "    <DirectoryRef Id=\"INSTALLFOLDER\">\n"
      "      <Component Id=\"Registration\" Guid=\"*\" Win64=\"$(var.Win64)\">\n";
  for (const SRegistrationKey& key : solvane::RegistrationKeys(u"[INSTALLFOLDER]", u"velcor.dll")) text += Rows(key);
  text +=
      "      </Component>\n"
      "    </DirectoryRef>\n"
      "  </Fragment>\n"
      "</Wix>\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
