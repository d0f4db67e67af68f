#pragma once

// The printing dialog in its PEC mode: the sending of the selected document, never shown.

namespace docprint::ui {

class TFormFattSt;

/// Runs the dialog's PEC job over its selected document at once, whatever its command bar
/// would offer: the caller chose to send. Nothing when the program has no PEC job.
void InviaPecSubito(const TFormFattSt& f);

}  // namespace docprint::ui
