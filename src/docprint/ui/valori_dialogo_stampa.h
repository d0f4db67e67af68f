#pragma once

// The printing dialog's kept values: into the dialog when it opens, back to the workstation's
// file when it closes.

#include "docprint/valori_stampa.h"

#include <QString>

namespace docprint::ui {

struct ContestoStampa;
class TFormFattSt;

/// The kept values of the context's document type into the context.
void ImpostaValoriStampa(ContestoStampa& c, const ValoriStampa& v);
/// The kept values as the dialog leaves them; one whose control is hidden stays as in v.
[[nodiscard]] ValoriStampa ValoriLasciati(const TFormFattSt& f, ValoriStampa v);
/// Stores the values the dialog leaves in "BRVultima.dat"; a failed save says so.
void RegistraValoriStampa(const TFormFattSt& f);
/// The shared posting text set and saved in "brvSysMul.dat"; false, said to the user, when
/// the file could not be saved.
[[nodiscard]] bool SalvaRegistrazioniCondivise(const QString& testo);

}  // namespace docprint::ui
