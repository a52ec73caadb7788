#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/app/copy_listing.h"
#include "cli/mime/copy_view.h"
#include "cli/mime/eml_message.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/personal_copy.h"
#include "sim/outlook/values.h"
#include "temp_folder.h"
#include "text/utf8.h"

// Messages as mail programs write them, sent to one person as the send path writes her copy, then read
// back from the copy's bytes. The messages are written with LF line ends for reading; the reader makes
// them CR LF, as it does for a saved file, and the copy is CR LF throughout. Sizes are those Python's
// email package decodes from the same copies.

namespace solvane::cli {

void PrintTo(const SCopyAttachment& attachment, std::ostream* pOut) {
  *pOut << text::ToUtf8(attachment.strName) << " (" << attachment.nSize << " bytes)";
}

namespace {

namespace fs = std::filesystem;
using testing::CTempFolder;
using testing::WriteFile;

// The base64 of an 83-byte PDF and a 70-byte PNG.
constexpr std::string_view kPdf83 =
    "JVBERi0xLjQKJeLjz9MKMSAwIG9iago8PCAvVHlwZSAvQ2F0YWxvZyA+PgplbmRvYmoKdHJhaWxl\n"
    "cgo8PCAvUm9vdCAxIDAgUiA+PgolJUVPRgo=\n";
constexpr std::string_view kPng70 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\n";

class CopyViewTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGMime(); }

  // Åsa Lind's copy of the message, with her own files; its subject as given, else the message's.
  static std::string Copy(const std::string& strEml, const std::vector<fs::path>& arrFiles = {},
                          const std::u16string* pSubject = nullptr) {
    SEmlMessage message = ReadEml(strEml);
    sim::SMailInfo mail;
    mail.Subject = pSubject ? *pSubject : message.Mail.Subject.Text();
    mail.Body = message.Mail.Body;
    mail.HTMLBody = message.Mail.HTMLBody;
    mail.BodyFormat = message.Mail.BodyFormat;
    mail.Recipients = {{u"\u00C5sa Lind", u"asa.lind@example.com", sim::olTo, false}};
    auto spRecord = std::make_shared<SRecipientItem>();
    spRecord->FullName = u"\u00C5sa Lind";
    spRecord->FirstName = u"\u00C5sa";
    spRecord->LastName = u"Lind";
    spRecord->EmailAddress = u"asa.lind@example.com";
    for (const fs::path& file : arrFiles) spRecord->Attachments.push_back(text::FromUtf8(file.string()));
    mail.Rest = std::make_shared<CPersonalCopy>(std::dynamic_pointer_cast<const CMimeMessage>(message.Mail.Rest),
                                                std::move(spRecord), std::make_shared<SMacroFormSet>());
    CEmlWriter writer(message.Sender);
    return writer.Write(mail, EBccHeader::kDrop);
  }

  static SCopyView View(const std::string& strEml, const std::vector<fs::path>& arrFiles = {}) {
    return ReadCopyView(Copy(strEml, arrFiles));
  }
};

using Attachments = std::vector<SCopyAttachment>;

TEST_F(CopyViewTest, APlainCopyShowsItsDecodedHeadersAndItsLines) {
  const std::string strApple =
      "From: Tessa Marsh <tessa@example.org>\n"
      "Content-Type: text/plain;\n\tcharset=utf-8\n"
      "Content-Transfer-Encoding: quoted-printable\n"
      "Mime-Version: 1.0 (Mac OS X Mail 16.0 \\(3774.300.61.1.2\\))\n"
      "Subject: Your order\n"
      "Message-Id: <6A1F0C1E-2B44-4C7A-9F36-1D2E3A4B5C6D@example.org>\n"
      "Date: Tue, 5 Mar 2024 10:42:17 +0100\n"
      "To: Customers <orders@example.org>\n"
      "X-Mailer: Apple Mail (2.3774.300.61.1.2)\n"
      "\n"
      "Dear =C3=85sa,\n"
      "\n"
      "your Gr=C3=BCnlilie bulbs are on their way; a long line of the order is =\n"
      "soft-broken.\n"
      "\n"
      "Kind regards,\n"
      "Tessa\n"
      "\n\n";
  const std::u16string strSubject = u"Your order \u2014 \u00C5sa Lind, line\r\nbreak";
  const std::string strCopy = Copy(strApple, {}, &strSubject);
  ASSERT_NE(strCopy.find("Subject: =?utf-8?q?"), std::string::npos) << strCopy;
  const SCopyView view = ReadCopyView(strCopy);

  EXPECT_EQ(view.strTo, u"\u00C5sa Lind <asa.lind@example.com>");
  EXPECT_EQ(view.strSubject, u"Your order \u2014 \u00C5sa Lind, line break");
  EXPECT_EQ(view.strText,
            u"Dear \u00C5sa,\n\nyour Gr\u00FCnlilie bulbs are on their way; a long line of the order is soft-broken.\n\n"
            u"Kind regards,\nTessa\n\n\n");
  EXPECT_EQ(view.arrAttachments, Attachments{});
  EXPECT_EQ(CopyListing(view),
            "Subject: Your order \u2014 \u00C5sa Lind, line break\n\n"
            "Dear \u00C5sa,\n\nyour Gr\u00FCnlilie bulbs are on their way; a long line of the order is soft-broken.\n\n"
            "Kind regards,\nTessa\n\n");
}

TEST_F(CopyViewTest, AnHtmlOnlyCopyShowsItsTableAsRowsAndAnUnnamedInlineImageIsNoAttachment) {
  const std::string strShop = std::string(
      "Date: Tue, 5 Mar 2024 10:42:17 +0000\n"
      "To: Customer <customer@example.com>\n"
      "From: Marsh Garden Supplies <shop@example.org>\n"
      "Subject: Invoice 2024-031\n"
      "Message-ID: <Xq3b7Lh2Pz9@example.org>\n"
      "X-Mailer: PHPMailer 6.8.1 (https://github.com/PHPMailer/PHPMailer)\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/related;\n boundary=\"b1=_Xq3b7Lh2Pz9\"\n"
      "Content-Transfer-Encoding: 8bit\n"
      "\n"
      "This is a multi-part message in MIME format.\n"
      "--b1=_Xq3b7Lh2Pz9\n"
      "Content-Type: text/html; charset=us-ascii\n"
      "\n"
      "<html><body><img src=\"cid:logo@example.org\" alt=\"Marsh Garden Supplies\">\n"
      "<p>Dear customer,</p>\n"
      "<table>\n"
      "<tr><th>Item</th><th>Amount</th></tr>\n"
      "<tr><td>Bulbs</td><td>1250.00</td></tr>\n"
      "</table>\n"
      "<p>Kind regards</p></body></html>\n"
      "\n"
      "--b1=_Xq3b7Lh2Pz9\n"
      "Content-Type: image/png\n"
      "Content-Transfer-Encoding: base64\n"
      "Content-ID: <logo@example.org>\n"
      "Content-Disposition: inline\n"
      "\n") + std::string(kPng70) + "\n--b1=_Xq3b7Lh2Pz9--\n";
  const SCopyView view = View(strShop);

  EXPECT_EQ(view.strText, u"Dear customer,\nItem\tAmount\nBulbs\t1250.00\n\nKind regards");
  EXPECT_EQ(view.arrAttachments, Attachments{});
  EXPECT_EQ(CopyListing(view), "Subject: Invoice 2024-031\n\nDear customer,\nItem\tAmount\nBulbs\t1250.00\n\nKind regards\n\n");
}

TEST_F(CopyViewTest, ThePlainAlternativeIsTheTextAndANamedInlineImageIsAnAttachment) {
  // Outlook: the alternatives inside a related part, and its inline image named.
  const std::string strOutlook = std::string(
      "From: Tessa Marsh <tessa@example.org>\n"
      "To: Ann Lee <ann.lee@example.com>\n"
      "Subject: Spring offer\n"
      "Date: Tue, 5 Mar 2024 10:42:17 +0100\n"
      "Message-ID: <000001da6ee2$5b3c1a70$11b44f50$@example.org>\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/related;\n\ttype=\"multipart/alternative\";\n"
      "\tboundary=\"----=_NextPart_000_0001_01DA6EEA.BD009A70\"\n"
      "X-Mailer: Microsoft Outlook 16.0\n"
      "Content-Language: en-gb\n"
      "\n"
      "This is a multipart message in MIME format.\n"
      "\n"
      "------=_NextPart_000_0001_01DA6EEA.BD009A70\n"
      "Content-Type: multipart/alternative;\n\tboundary=\"----=_NextPart_001_0002_01DA6EEA.BD009A70\"\n"
      "\n"
      "\n"
      "------=_NextPart_001_0002_01DA6EEA.BD009A70\n"
      "Content-Type: text/plain;\n\tcharset=\"us-ascii\"\n"
      "Content-Transfer-Encoding: 7bit\n"
      "\n"
      "Dear Ann,\n"
      "\n"
      "15% off every order until April.\n"
      "\n"
      "------=_NextPart_001_0002_01DA6EEA.BD009A70\n"
      "Content-Type: text/html;\n\tcharset=\"us-ascii\"\n"
      "Content-Transfer-Encoding: quoted-printable\n"
      "\n"
      "<html><body><p class=3DMsoNormal>Dear Ann,<o:p></o:p></p><p class=3DMsoNormal>"
      "<img width=3D1 height=3D1 src=3D\"cid:image001.png@01DA6EE2.5B3C1A70\">HTML only</p></body></html>\n"
      "\n"
      "------=_NextPart_001_0002_01DA6EEA.BD009A70--\n"
      "\n"
      "------=_NextPart_000_0001_01DA6EEA.BD009A70\n"
      "Content-Type: image/png;\n\tname=\"image001.png\"\n"
      "Content-Transfer-Encoding: base64\n"
      "Content-ID: <image001.png@01DA6EE2.5B3C1A70>\n"
      "\n") + std::string(kPng70) + "\n------=_NextPart_000_0001_01DA6EEA.BD009A70--\n";
  const SCopyView view = View(strOutlook);

  EXPECT_EQ(view.strText, u"Dear Ann,\n\n15% off every order until April.\n");
  EXPECT_EQ(view.arrAttachments, (Attachments{{u"image001.png", 70}}));
}

TEST_F(CopyViewTest, TheMessagesFilesComeBeforeThePersonsOwnAndATextFileIsNoBody) {
  const std::string strGmail = std::string(
      "MIME-Version: 1.0\n"
      "Date: Tue, 5 Mar 2024 10:42:17 +0100\n"
      "Message-ID: <CAF3k9LqZ0x7Wm2Rp5Yt8Hn4Ab6Cd1Ef9Gh3Ij@mail.gmail.com>\n"
      "Subject: Spring catalogue\n"
      "From: Tessa Marsh <tessa.marsh@gmail.com>\n"
      "To: Ann Lee <ann.lee@example.com>\n"
      "Content-Type: multipart/mixed; boundary=\"000000000000a1b2c3d4e5f60718\"\n"
      "\n"
      "--000000000000a1b2c3d4e5f60718\n"
      "Content-Type: multipart/alternative; boundary=\"000000000000a1b2c3d4e5f60716\"\n"
      "\n"
      "--000000000000a1b2c3d4e5f60716\n"
      "Content-Type: text/plain; charset=\"UTF-8\"\n"
      "\n"
      "Dear customer,\n"
      "the catalogue is attached.\n"
      "\n"
      "--000000000000a1b2c3d4e5f60716\n"
      "Content-Type: text/html; charset=\"UTF-8\"\n"
      "\n"
      "<div dir=\"ltr\">Dear customer,<div>the catalogue is attached.</div></div>\n"
      "\n"
      "--000000000000a1b2c3d4e5f60716--\n"
      "--000000000000a1b2c3d4e5f60718\n"
      "Content-Type: application/pdf; name=\"catalogue.pdf\"\n"
      "Content-Disposition: attachment; filename=\"catalogue.pdf\"\n"
      "Content-Transfer-Encoding: base64\n"
      "Content-ID: <f_lt9x2k3p0>\n"
      "X-Attachment-Id: f_lt9x2k3p0\n"
      "\n") + std::string(kPdf83) + "--000000000000a1b2c3d4e5f60718--\n";
  const CTempFolder folder;
  const fs::path invoice = folder / "Rechnung M\u00E4rz 2024.pdf";
  const fs::path terms = folder / "terms.txt";
  WriteFile(invoice, std::string(1500, 'x'));
  WriteFile(terms, "Terms of sale\r\n");
  const SCopyView view = View(strGmail, {invoice, terms});

  EXPECT_EQ(view.strText, u"Dear customer,\nthe catalogue is attached.\n");
  EXPECT_EQ(view.arrAttachments,
            (Attachments{{u"catalogue.pdf", 83}, {u"Rechnung M\u00E4rz 2024.pdf", 1500}, {u"terms.txt", 15}}));
  EXPECT_EQ(CopyListing(view),
            "Subject: Spring catalogue\n\nDear customer,\nthe catalogue is attached.\n\n"
            "Attachment: catalogue.pdf (83 bytes)\n"
            "Attachment: Rechnung M\u00E4rz 2024.pdf (1500 bytes)\n"
            "Attachment: terms.txt (15 bytes)\n\n");
}

TEST_F(CopyViewTest, AForwardedMessageIsAnAttachmentAndItsTextIsNotTheCopys) {
  const std::string strForwarded =
      "From: Ann Lee <ann.lee@example.com>\r\n"
      "To: Tessa Marsh <tessa@example.org>\r\n"
      "Subject: Meeting on Friday\r\n"
      "Date: Mon, 4 Mar 2024 09:00:00 +0100\r\n"
      "Message-ID: <a1@example.com>\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain; charset=UTF-8; format=flowed\r\n"
      "Content-Transfer-Encoding: 7bit\r\n"
      "\r\n"
      "Shall we meet at ten?\r\n";
  // Thunderbird, composing in HTML only, forwarding a message as an attachment.
  const std::string strThunderbird =
      "Content-Type: multipart/mixed; boundary=\"------------9Yt4Rk2Lm7Qp0Xw3Zs6Vb8Nc\"\n"
      "Message-ID: <e3b0c442-98fc-1c14-9afb-f4c8996fb924@example.org>\n"
      "Date: Tue, 5 Mar 2024 10:42:17 +0100\n"
      "MIME-Version: 1.0\n"
      "User-Agent: Mozilla Thunderbird\n"
      "To: Ann Lee <ann.lee@example.com>\n"
      "From: Tessa Marsh <tessa@example.org>\n"
      "Subject: Fwd: Meeting on Friday\n"
      "\n"
      "This is a multi-part message in MIME format.\n"
      "--------------9Yt4Rk2Lm7Qp0Xw3Zs6Vb8Nc\n"
      "Content-Type: text/html; charset=UTF-8\n"
      "Content-Transfer-Encoding: 7bit\n"
      "\n"
      "<html><body><p>See below.</p></body></html>\n"
      "--------------9Yt4Rk2Lm7Qp0Xw3Zs6Vb8Nc\n"
      "Content-Type: message/rfc822; charset=UTF-8; name=\"Meeting on Friday.eml\"\n"
      "Content-Disposition: attachment; filename=\"Meeting on Friday.eml\"\n"
      "Content-Transfer-Encoding: 7bit\n"
      "\n" +
      strForwarded + "\n--------------9Yt4Rk2Lm7Qp0Xw3Zs6Vb8Nc--\n";
  const SCopyView view = View(strThunderbird);

  EXPECT_EQ(view.strText, u"See below.");
  EXPECT_EQ(view.arrAttachments, (Attachments{{u"Meeting on Friday.eml", strForwarded.size()}}));
}

TEST_F(CopyViewTest, ASignaturesPartIsNoAttachment) {
  // Thunderbird, signing with S/MIME (the signature shortened).
  const std::string strSigned =
      "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256;\n"
      " boundary=\"------------ms060905030403080507010306\"\n"
      "Message-ID: <7d1c3f52-0b6e-4a8e-9c2d-5f4e3a2b1c0d@example.org>\n"
      "Date: Tue, 5 Mar 2024 10:42:17 +0100\n"
      "MIME-Version: 1.0\n"
      "To: Ann Lee <ann.lee@example.com>\n"
      "From: Tessa Marsh <tessa@example.org>\n"
      "Subject: Signed price list\n"
      "\n"
      "This is a cryptographically signed message in MIME format.\n"
      "\n"
      "--------------ms060905030403080507010306\n"
      "Content-Type: text/plain; charset=UTF-8; format=flowed\n"
      "Content-Transfer-Encoding: 7bit\n"
      "\n"
      "The price list stays as it is until June.\n"
      "\n"
      "--------------ms060905030403080507010306\n"
      "Content-Type: application/pkcs7-signature; name=\"smime.p7s\"\n"
      "Content-Disposition: attachment; filename=\"smime.p7s\"\n"
      "Content-Transfer-Encoding: base64\n"
      "Content-Description: S/MIME Cryptographic Signature\n"
      "\n"
      "MIAGCSqGSIb3DQEHAqCAMIACAQExDzANBglghkgBZQMEAgEFADCABgkqhkiG9w0BBwEAAA==\n"
      "\n"
      "--------------ms060905030403080507010306--\n";
  const SCopyView view = View(strSigned);

  EXPECT_EQ(view.strText, u"The price list stays as it is until June.\n");
  EXPECT_EQ(view.arrAttachments, Attachments{});
}

// An attachment's name as mail programs write it, in a message of one plain part and the 83-byte PDF.
struct SNameCase {
  const char* name;
  const char* fields;  // the attachment's Content-Type and Content-Disposition fields
  std::u16string_view expected;
};

class CopyViewNameTest : public CopyViewTest, public ::testing::WithParamInterface<SNameCase> {};

TEST_P(CopyViewNameTest, GivesTheAttachmentsDecodedName) {
  const std::string strEml = std::string(
      "From: Tessa Marsh <tessa@example.org>\n"
      "To: Ann Lee <ann.lee@example.com>\n"
      "Subject: Overview\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=\"------------Hq2Wn8Kd4Lr6Tz0Vb3Yc7Mx1\"\n"
      "\n"
      "--------------Hq2Wn8Kd4Lr6Tz0Vb3Yc7Mx1\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "\n"
      "Attached.\n"
      "--------------Hq2Wn8Kd4Lr6Tz0Vb3Yc7Mx1\n") +
      GetParam().fields + "Content-Transfer-Encoding: base64\n\n" + std::string(kPdf83) +
      "--------------Hq2Wn8Kd4Lr6Tz0Vb3Yc7Mx1--\n";
  EXPECT_EQ(View(strEml).arrAttachments, (Attachments{{std::u16string(GetParam().expected), 83}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyViewNameTest,
    ::testing::Values(
        // Thunderbird: a long non-ASCII name in RFC 2231 continuations, and encoded words for old readers.
        SNameCase{"Rfc2231Continuations",
                  "Content-Type: application/pdf;\n"
                  " name=\"=?UTF-8?Q?=C3=9Cbersicht_der_Bestellungen_f=C3=BCr_das_Fr=C3=BChjahr_2024?= "
                  "=?UTF-8?Q?=2Epdf?=\"\n"
                  "Content-Disposition: attachment;\n"
                  " filename*0*=UTF-8''%C3%9C%62%65%72%73%69%63%68%74%20%64%65%72%20%42%65%73;\n"
                  " filename*1*=%74%65%6C%6C%75%6E%67%65%6E%20%66%C3%BC%72%20%64%61%73%20%46;\n"
                  " filename*2*=%72%C3%BC%68%6A%61%68%72%20%32%30%32%34%2E%70%64%66\n",
                  u"\u00DCbersicht der Bestellungen f\u00FCr das Fr\u00FChjahr 2024.pdf"},
        // mutt in a Latin-1 locale.
        SNameCase{"Rfc2231Latin1", "Content-Type: application/pdf\nContent-Disposition: attachment; filename*=iso-8859-1''Gr%FCnlilie.pdf\n",
                  u"Gr\u00FCnlilie.pdf"},
        // Outlook: encoded words inside the quotes.
        SNameCase{"EncodedWordsInQuotes",
                  "Content-Type: application/pdf;\n\tname=\"=?utf-8?B?w5xiZXJzaWNodC5wZGY=?=\"\n"
                  "Content-Disposition: attachment;\n\tfilename=\"=?utf-8?B?w5xiZXJzaWNodC5wZGY=?=\"; size=83\n",
                  u"\u00DCbersicht.pdf"},
        SNameCase{"OnlyTheContentTypeNames", "Content-Type: application/pdf; name=\"offer.pdf\"\n", u"offer.pdf"},
        SNameCase{"AnUnnamedAttachmentShowsItsType", "Content-Type: Application/PDF\nContent-Disposition: attachment\n",
                  u"(no name, application/pdf)"},
        SNameCase{"ControlsInANameBecomeBlanks",
                  "Content-Type: application/pdf\nContent-Disposition: attachment; filename*=UTF-8''a%0D%0Ab%1B%5B2J.pdf\n",
                  u"a b [2J.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::cli
