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

class CHeadlessDialogView;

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
  std::function<void(const CHeadlessDialogView&)> action{};
};

// What the user does in one showing of one window, step by step, in order.
class CWindowScript {
 public:
  explicit CWindowScript(int templateId) : m_nTemplateId(templateId) {}

  CWindowScript& Click(int id);
  CWindowScript& SetCheck(int id, bool checked);
  CWindowScript& Type(int id, std::u16string text);
  CWindowScript& PressEnter();
  CWindowScript& PressEscape();
  CWindowScript& PressCloseBox();
  CWindowScript& Menu(int commandId);
  CWindowScript& Wait(std::chrono::milliseconds duration);
  CWindowScript& MoveMouse(ui::SPoint point);
  CWindowScript& Hover(int id);
  CWindowScript& ReleaseButton(ui::SPoint point);
  // Moves the pointer onto the control's centre and releases the left button there.
  CWindowScript& ClickAt(int id);
  CWindowScript& Do(std::function<void(const CHeadlessDialogView&)> action);

  int TemplateId() const { return m_nTemplateId; }
  bool HasStep() const { return !m_arrSteps.empty(); }
  std::size_t StepsLeft() const { return m_arrSteps.size(); }
  SStep TakeStep();

 private:
  CWindowScript& Add(SStep step);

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
class CScriptedUser {
 public:
  // The script of the next showing of this template that has no script yet.
  CWindowScript& OnWindow(int templateId);
  void AnswerBox(int button);
  void AnswerBox(std::u16string text, int button);
  void LeaveBoxOpen(std::u16string text);
  void ChooseFile(std::u16string path);
  void CancelFileDialog();

  // Used by the headless UI.
  CWindowScript* ClaimWindow(int templateId);
  std::optional<SBoxAnswer> TakeBoxAnswer(std::u16string_view text);
  // Nothing when no answer is scripted; an empty inner value is a cancel.
  std::optional<std::optional<std::u16string>> TakeFileAnswer();

  // What was scripted but never used, one line each.
  std::vector<std::string> Leftovers() const;

 private:
  struct SWindow {
    CWindowScript script;
    bool bClaimed = false;
  };

  std::list<SWindow> m_arrWindows;  // a list, so that claimed scripts stay where they are
  std::deque<SBoxAnswer> m_arrBoxAnswers;
  std::deque<std::optional<std::u16string>> m_arrFileAnswers;
};

}  // namespace solvane::sim
