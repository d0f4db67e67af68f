#pragma once

// The printing dialog's jobs over the program's data: the range printed and posted, PDFs,
// mails, PEC, exports, electronic invoices and FILCONAD, each on the dialog's options.

namespace docprint::ui {

/// Fills lavoriStampa() with the program's jobs.
void InstallaLavoriStampa();

}  // namespace docprint::ui
