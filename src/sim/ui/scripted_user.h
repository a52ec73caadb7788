#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace solvane::sim {

class HeadlessDialogView;

enum class StepKind {
  kClick,          // a button, check box or radio button, as the user clicks it
  kSetCheck,       // clicks a check box or radio button when it is not already in the wanted state
  kType,           // puts a text into an edit, as a paste would
  kEnter,
  kEscape,
  kCloseBox,
  kMenu,           // a menu command
  kWait,           // lets virtual time pass; the timers of every showing window fire meanwhile
  kMoveMouse,      // the pointer to a point, or to the centre of a control
  kReleaseButton,  // the left button released at a point, or at the centre of a control
  kDo,             // runs test code at this point (reads the window, acts as the host)
};

struct SStep {
  StepKind kind;
  int id = ui::kNoControlId;  // control or menu command
  bool checked = false;
  std::u16string text{};
  std::chrono::milliseconds wait{0};
  std::optional<ui::SPoint> point{};
  std::function<void(const HeadlessDialogView&)> action{};
};

// What the user does in one showing of one window, step by step, in order.
class WindowScript {
 public:
  explicit WindowScript(int templateId) : m_nTemplateId(templateId) {}

  WindowScript& Click(int id);
  WindowScript& SetCheck(int id, bool checked);
  WindowScript& Type(int id, std::u16string text);
  WindowScript& PressEnter();
  WindowScript& PressEscape();
  WindowScript& PressCloseBox();
  WindowScript& Menu(int commandId);
  WindowScript& Wait(std::chrono::milliseconds duration);
  WindowScript& MoveMouse(ui::SPoint point);
  WindowScript& Hover(int id);
  WindowScript& ReleaseButton(ui::SPoint point);
  // Moves the pointer onto the control's centre and releases the left button there.
  WindowScript& ClickAt(int id);
  WindowScript& Do(std::function<void(const HeadlessDialogView&)> action);

  int TemplateId() const { return m_nTemplateId; }
  bool HasStep() const { return !m_arrSteps.empty(); }
  std::size_t StepsLeft() const { return m_arrSteps.size(); }
  SStep TakeStep();

 private:
  WindowScript& Add(SStep step);

  int m_nTemplateId;
  std::deque<SStep> m_arrSteps;
};

// How the user answers one message box: a button, or (for a worker's box) leaving it open until the
// worker is told to quit.
struct SBoxAnswer {
  std::optional<std::u16string> text;  // the box it is for; nothing: the next box, whatever its text
  std::optional<int> button;           // nothing: leave the box open
};

// The user of the headless UI: scripts for the windows that will open, answers for message boxes and
// file dialogs. A message box with only OK that has no answer is answered OK.
class ScriptedUser {
 public:
  // The script of the next showing of this template that has no script yet.
  WindowScript& OnWindow(int templateId);
  void AnswerBox(int button);
  void AnswerBox(std::u16string text, int button);
  void LeaveBoxOpen(std::u16string text);
  void ChooseFile(std::u16string path);
  void CancelFileDialog();

  // Used by the headless UI.
  WindowScript* ClaimWindow(int templateId);
  std::optional<SBoxAnswer> TakeBoxAnswer(std::u16string_view text);
  // Nothing when no answer is scripted; an empty inner value is a cancel.
  std::optional<std::optional<std::u16string>> TakeFileAnswer();

  // What was scripted but never used, one line each.
  std::vector<std::string> Leftovers() const;

 private:
  struct SWindow {
    WindowScript script;
    bool bClaimed = false;
  };

  std::list<SWindow> m_arrWindows;  // a list, so that claimed scripts stay where they are
  std::deque<SBoxAnswer> m_arrBoxAnswers;
  std::deque<std::optional<std::u16string>> m_arrFileAnswers;
};

}  // namespace solvane::sim
