#pragma once

// What the search dialog shows of the search state: the counters and the confirm buttons'
// captions, the captions that name the archive's elements, and column widths fitted to the
// table.

#include "archive/archivio.h"

#include <QString>

#include <vector>

namespace archive {

/// The counters and confirm buttons after a search.
struct EtichetteRicerca {
    QString trovati;        ///< Label5: the count found and the total text
    QString segnati;        ///< Label6: the rows marked
    QString titoloTrovati;  ///< Label3
    bool titoloTrovatiVisibile = false;
    QString tutti;  ///< BitBtn5
    QString suggerimentoTutti;
    bool tuttiVisibile = false;
    bool archivioVisibile = false;  ///< BitBtn7
    QString cercaTabella;           ///< BitBtn_CercaTab
    bool cercaTabellaVisibile = false;
    QString ok;  ///< BitBtn3
    QString suggerimentoOk;
};
/// Reads statoRicerca(): the count found, the rows marked, the results shown and the
/// multiple choice.
[[nodiscard]] EtichetteRicerca EtichetteRicercaCorrente();

/// The captions that name the archive's elements.
struct TestiArchivioRicerca {
    QString unSolo;               ///< CheckBox1
    QString suggerimentoNuovo;    ///< SpeedButton3
    QString suggerimentoTabella;  ///< DrawGrid1
    /// RadioGroup1_Attv's title and hint, after the active-state field; empty without one.
    QString titoloAttivi;
    QString suggerimentoAttivi;
};
[[nodiscard]] TestiArchivioRicerca TestiRicercaArchivio(const RecArchivio& arc);

/// Column widths in pixels from each column's widest text (header included) in a view
/// larghezza wide: the text plus margine, at most 80 % of the view; when they leave room,
/// every column but the last grows in proportion and the last takes what remains. A caller
/// whose text widths already hold the margins its view draws passes margine 0.
[[nodiscard]] std::vector<int> LarghezzeColonneOttimizzate(const std::vector<int>& testi,
                                                           int larghezza, int margine = 7);

}  // namespace archive
