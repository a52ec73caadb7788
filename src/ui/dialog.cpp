/*
 * Defines the interfaces' destructors and empty defaults for the optional window events, so a
 * dialog overrides just those it needs.
 */
#include "ui/dialog.h"

namespace solvane::ui {

ProgressPoster::~ProgressPoster() = default;
DialogView::~DialogView() = default;
Dialog::~Dialog() = default;

void Dialog::OnInitDialog(DialogView&) {}
void Dialog::OnTimer(unsigned, DialogView&) {}
void Dialog::OnMouseMove(SPoint, DialogView&) {}
void Dialog::OnLeftButtonUp(SPoint, DialogView&) {}
void Dialog::OnDestroy(DialogView&) {}

}  // namespace solvane::ui
