#pragma once

// A text of a simulated item that its copies share until one of them is given another: the item, its
// saved content, its copies and the snapshots taken of them hold one text between them, so a large body
// costs its size once however often the item is copied or described.

#include <memory>
#include <string>
#include <string_view>

namespace solvane::sim {

class CSharedText {
 public:
  CSharedText() = default;
  CSharedText(std::u16string text) : m_spText(std::make_shared<const std::u16string>(std::move(text))) {}
  CSharedText(const char16_t* psz) : CSharedText(std::u16string(psz)) {}

  const std::u16string& Text() const { return m_spText ? *m_spText : Empty(); }
  operator const std::u16string&() const { return Text(); }
  operator std::u16string_view() const { return Text(); }
  bool empty() const { return Text().empty(); }
  std::size_t size() const { return Text().size(); }

  friend bool operator==(const CSharedText& a, const CSharedText& b) {
    return a.m_spText == b.m_spText || a.Text() == b.Text();
  }
  friend bool operator==(const CSharedText& a, const std::u16string& b) { return a.Text() == b; }
  friend bool operator==(const CSharedText& a, std::u16string_view b) { return a.Text() == b; }
  friend bool operator==(const CSharedText& a, const char16_t* b) { return a.Text() == b; }

 private:
  static const std::u16string& Empty() {
    static const std::u16string strEmpty;
    return strEmpty;
  }

  std::shared_ptr<const std::u16string> m_spText;
};

}  // namespace solvane::sim
