/*
 * Holds what a test scripts ahead of time and hands it out while windows run. The builder calls of
 * CWindowScript append steps at the back and return the script, so they chain, and TakeStep
 * removes them from the front. CScriptedUser keeps windows, box answers and file answers apart: a
 * window script is only marked as claimed and stays, while an answer is removed when taken.
 * Leftovers relies on that to tell what went unused.
 */
#include "sim/ui/scripted_user.h"

#include <algorithm>

#include "text/utf8.h"

namespace solvane::sim {

CWindowScript& CWindowScript::Add(SStep step) {
  m_arrSteps.push_back(std::move(step));
  return *this;
}

CWindowScript& CWindowScript::Click(int id) { return Add({.kind = StepKind::kClick, .id = id}); }

CWindowScript& CWindowScript::SetCheck(int id, bool checked) {
  return Add({.kind = StepKind::kSetCheck, .id = id, .checked = checked});
}

CWindowScript& CWindowScript::Type(int id, std::u16string text) {
  return Add({.kind = StepKind::kType, .id = id, .text = std::move(text)});
}

CWindowScript& CWindowScript::PressEnter() { return Add({.kind = StepKind::kEnter}); }

CWindowScript& CWindowScript::PressEscape() { return Add({.kind = StepKind::kEscape}); }

CWindowScript& CWindowScript::PressCloseBox() { return Add({.kind = StepKind::kCloseBox}); }

CWindowScript& CWindowScript::Menu(int commandId) { return Add({.kind = StepKind::kMenu, .id = commandId}); }

CWindowScript& CWindowScript::Wait(std::chrono::milliseconds duration) {
  return Add({.kind = StepKind::kWait, .wait = duration});
}

CWindowScript& CWindowScript::MoveMouse(ui::SPoint point) {
  return Add({.kind = StepKind::kMoveMouse, .point = point});
}

// Leaves the point empty, so the centre is worked out from the control's rectangle when the step
// runs, not when it is scripted.
CWindowScript& CWindowScript::Hover(int id) { return Add({.kind = StepKind::kMoveMouse, .id = id}); }

CWindowScript& CWindowScript::ReleaseButton(ui::SPoint point) {
  return Add({.kind = StepKind::kReleaseButton, .point = point});
}

// Adds two steps, so StepsLeft grows by 2 and the modal loop takes a whole turn between the move
// and the release.
CWindowScript& CWindowScript::ClickAt(int id) {
  Hover(id);
  return Add({.kind = StepKind::kReleaseButton, .id = id});
}

CWindowScript& CWindowScript::Do(std::function<void(const CHeadlessDialogView&)> action) {
  return Add({.kind = StepKind::kDo, .action = std::move(action)});
}

// Call only while HasStep() is true, since front() needs a non-empty deque.
SStep CWindowScript::TakeStep() {
  SStep step = std::move(m_arrSteps.front());
  m_arrSteps.pop_front();
  return step;
}

// Each call adds a new script, even for a template that has one: two calls for template 7 script
// its first and second showing.
CWindowScript& CScriptedUser::OnWindow(int templateId) {
  return m_arrWindows.emplace_back(SWindow{CWindowScript(templateId)}).script;
}

void CScriptedUser::AnswerBox(int button) { m_arrBoxAnswers.push_back({std::nullopt, button}); }

void CScriptedUser::AnswerBox(std::u16string text, int button) {
  m_arrBoxAnswers.push_back({std::move(text), button});
}

void CScriptedUser::LeaveBoxOpen(std::u16string text) { m_arrBoxAnswers.push_back({std::move(text), std::nullopt}); }

void CScriptedUser::ChooseFile(std::u16string path) { m_arrFileAnswers.emplace_back(std::move(path)); }

void CScriptedUser::CancelFileDialog() { m_arrFileAnswers.emplace_back(std::nullopt); }

CWindowScript* CScriptedUser::ClaimWindow(int templateId) {
  const auto it = std::find_if(m_arrWindows.begin(), m_arrWindows.end(), [&](const SWindow& window) {
    return !window.bClaimed && window.script.TemplateId() == templateId;
  });
  if (it == m_arrWindows.end()) {
    return nullptr;
  }
  it->bClaimed = true;
  return &it->script;
}

// An answer for exactly this text wins over one for any text, even if queued later. With Yes for
// any box queued before No for "Save?", the box "Save?" takes No and Yes stays for another box.
std::optional<SBoxAnswer> CScriptedUser::TakeBoxAnswer(std::u16string_view text) {
  auto it = std::find_if(m_arrBoxAnswers.begin(), m_arrBoxAnswers.end(),
                         [&](const SBoxAnswer& answer) { return answer.text == text; });
  if (it == m_arrBoxAnswers.end()) {
    it = std::find_if(m_arrBoxAnswers.begin(), m_arrBoxAnswers.end(),
                      [](const SBoxAnswer& answer) { return !answer.text; });
  }
  if (it == m_arrBoxAnswers.end()) {
    return std::nullopt;
  }
  SBoxAnswer answer = std::move(*it);
  m_arrBoxAnswers.erase(it);
  return answer;
}

// Open and save dialogs share this queue, so only the order of scripting decides which dialog gets
// which answer.
std::optional<std::optional<std::u16string>> CScriptedUser::TakeFileAnswer() {
  if (m_arrFileAnswers.empty()) {
    return std::nullopt;
  }
  auto answer = std::move(m_arrFileAnswers.front());
  m_arrFileAnswers.pop_front();
  return answer;
}

// Steps left in a claimed script are not listed here; RunModal reports those as an error when the
// window ends.
std::vector<std::string> CScriptedUser::Leftovers() const {
  std::vector<std::string> arrLines;
  for (const SWindow& window : m_arrWindows) {
    if (!window.bClaimed) {
      arrLines.push_back("window " + std::to_string(window.script.TemplateId()) + " never opened");
    }
  }
  for (const SBoxAnswer& answer : m_arrBoxAnswers) {
    arrLines.push_back("box answer never used" + (answer.text ? ": " + text::ToUtf8(*answer.text) : std::string()));
  }
  for (const auto& answer : m_arrFileAnswers) {
    arrLines.push_back("file dialog answer never used" + (answer ? ": " + text::ToUtf8(*answer) : std::string()));
  }
  return arrLines;
}

}  // namespace solvane::sim
