#pragma once

// Print modules of a document type and the cash-book posting rows of the printing dialog:
// which layout file prints a document, the posting text and its check before a job.

#include "docprint/parametri_documento.h"
#include "docstore/documento.h"

#include <QString>

#include <array>

namespace docprint {

/// What the module choice reads of the dialog and of the type's settings.
struct SceltaModulo {
    int tipo = 1;
    /// The module ticked on the page (1..6).
    int moduloSelezionato = 1;
    /// Names of modules 1..6 as the page's edits hold them (index 0 is module 1).
    std::array<QString, 6> nomi;
    /// "Disabilita" shown and ticked: no automatic rule applies.
    bool disabilitaVisibile = false;
    bool disabilitaSpuntato = false;
    /// Deferred invoices on module 1, immediate ones on module 2.
    bool regolaDifferite = false;
    /// Invoices with a withholding percentage on module 6 (with the withholding computed).
    bool regolaRitenuta = false;
    /// Number (1..33) of the additional header datum that names the module file; 0 none.
    int datoAggModulo = 0;
};

/// The choice from a type's settings: its six module names, its default module when
/// selezionato is 0, and its rules.
[[nodiscard]] SceltaModulo SceltaModuloDaParametri(const ParametriDocumento& p, int tipo,
                                                   int selezionato);

/// The layout file name of module (0 or less: the automatic choice for the document) for
/// testata: "_Pdf" added for the pdf version, "Vuoto" for an empty name, extension "Pdp" on
/// request. An automatic rule keeps the selected module when its own module names no layout.
[[nodiscard]] QString NomeModuloDocumento(const SceltaModulo& s,
                                          const docstore::Rec_TestFatt2v& testata, int modulo,
                                          bool pdf, bool conEstensione);
/// An automatic rule may change the module document by document.
[[nodiscard]] bool ModuloAutomatico(const SceltaModulo& s);
/// The preview's module file: the "_Pdf" version first when versionePdf and that file is in
/// cartellaParametri, else the plain one; with extension.
[[nodiscard]] QString NomeModuloAnteprima(const SceltaModulo& s,
                                          const docstore::Rec_TestFatt2v& testata, int modulo,
                                          bool versionePdf, const QString& cartellaParametri);

/// One cash-book posting row: "Imponibile", "Imposta" or "Totale".
struct RigaRegistrazionePN {
    bool attiva = false;
    QString conto;  ///< number of the account in the list ("04"); empty none
    QString codice;
    bool operator==(const RigaRegistrazionePN&) const = default;
};
using RegistrazioniPN = std::array<RigaRegistrazionePN, 3>;

/// The default posting text and the one "Azzera" loads.
inline constexpr QStringView TestoRegistrazioniDefault = u"S|04|EIF01|S|05|EIF01|S|06|EIF01|";
inline constexpr QStringView TestoRegistrazioniAzzerato = u"S|||S|||S|||";

/// The rows of a posting text; a text shorter than 9 characters or of "|" alone gives the
/// default; older field orders are converted first.
[[nodiscard]] RegistrazioniPN ImpostaRegistrazioniPN(const QString& testo);
/// flag|account|code| for the three rows; control characters dropped, "|" made a blank.
[[nodiscard]] QString TestoRegistrazioniPN(const RegistrazioniPN& righe);
/// The rows of a header's text when it holds something besides "|", else of the shared
/// setting, else the default.
[[nodiscard]] RegistrazioniPN LeggiRegistrazioniPN(const QString& testo, const QString& condiviso);
/// Every checked row has an account and a code, and one row is checked.
[[nodiscard]] bool RegistrazioniComplete(const RegistrazioniPN& righe);
/// Before a print or posting: true without "Prima Nota Contabile" ticked, or with a ticked
/// row whose every ticked row has account and code; otherwise asks "Conti Prima Nota non
/// definiti. Continuo".
[[nodiscard]] bool ControllaContiPN(bool primaNotaSpuntata, const RegistrazioniPN& righe);

}  // namespace docprint
