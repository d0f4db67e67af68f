#pragma once

// The document printing dialog's state as the jobs read it, and the dialog's own rules over
// it: range, filters, modes, the "print also" mask and the cash-book posting rows.

#include "docprint/moduli_stampa.h"
#include "docprint/stampa_documenti.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace docprint {

/// What the dialog is opened for; the caller's mode 8 (print a list of numbers) becomes
/// Stampa with the list.
enum class ModoStampa : int {
    Esporta = 0,
    Stampa = 1,
    Filconad = 2,
    CreaXml = 3,
    Pec = 4,
    Contabilizza = 5,
    Pdf = 6,
    Email = 7,
    StampaNumeri = 8,
    FilconadDiretto = 9,
};

/// What the caller asks the dialog to do at once.
enum class AzioneStampa : int {
    Mostra = 1,
    Email = 2,
    Pec = 3,
    PdfScambio = 4,
    Contabilizza = 5,
    Filconad = 6,
};

/// The controls' state a job needs, taken from the dialog before every command. A box the
/// dialog hides reads as unchecked.
struct OpzioniStampaDocumenti {
    int modo = 1;  ///< ModoStampa; never 8 here
    int tipo = 1;  ///< document type 1..7
    int anno = 0;
    int serie = 0;

    // The range (page "Documento").
    bool unSoloDocumento = true;  ///< "un solo documento", else "più documenti"
    int numero = 0;               ///< NumberBox4, the single document's position
    int daNumero = 0;             ///< NumberBox1
    int aNumero = 0;              ///< NumberBox2
    /// The highest document position of the type, year and series when the dialog looked.
    int ultimoDocumento = 0;
    int periodo = 0;          ///< ComboBox_Per index 0..22, 0 when the combo is hidden
    bool soloNumeri = false;  ///< "solo i numeri ..." visible and checked
    QString listaNumeri;      ///< Edit_SoloN, positions separated by blanks

    // Modules (page "Modulo").
    int modulo = 3;  ///< selected module 1..6
    std::array<QString, 6> nomiModuli;
    /// Module k printed in addition: bit 6 - k, so module 1 is 32 and module 6 is 1; only
    /// boxes visible and checked count.
    int mascheraStampaAnche = 0;
    bool disabilitaAutomatismi = false;  ///< CheckBox5 "Disabilita" visible and checked
    bool anteprimaPdf = false;           ///< CheckBox3
    bool mostraDimensioneMax = false;    ///< CheckBox7
    /// The preview draws the document without showing its window (FILCONAD file, mode 9).
    bool anteprimaSenzaFinestra = false;
    int contoMail = 0;  ///< RadioGroup_TpMail: 0 mail, 1 pec, 2 pec 2

    // Printing.
    int copie = 1;
    bool nonPeso = false;            ///< CheckBox_Nps
    bool nonPrezzi = false;          ///< CheckBox_Nid, or forced by the type
    bool nonTotali = false;          ///< CheckBox_Ntt, false when the type forces totals
    bool raggruppaArticoli = false;  ///< CheckBox_RaggrArtAtt
    bool creaAnchePdf = false;       ///< CheckBox14, set by the document refresh

    // Posting ("Aggiornare:").
    bool magazzino = false;      ///< CheckBox1_Mag
    bool estrattoConto = false;  ///< CheckBox2_Eco
    bool scadenzario = false;    ///< CheckBox4_Sca
    bool primaNota = false;      ///< CheckBox5_Pno
    bool senzaConferma = false;  ///< CheckBox_Auto
    /// BitBtn6_ScarDoc is visible: the posting after sending may run.
    bool contabilizzaDisponibile = false;
    RegistrazioniPN registrazioni;

    // Exports.
    int formatoEsporta =
        0;  ///< 0 Tarvo, 1 xml (Danea), 2 txt (TeamSystem), 3 csv, 4-6 EDI, 7 Datev
    bool infoEsportazione = false;  ///< CheckBox6
    bool istruzioniCsv = false;     ///< CheckBox8
};

/// First and last position of a run; empty when ultimo is below primo.
struct IntervalloStampa {
    int primo = 0;
    int ultimo = -1;
    [[nodiscard]] bool vuoto() const { return ultimo < primo; }
};

/// The dialog's range and filters as the runs take them; lavoro is the working date.
[[nodiscard]] FiltriDocumenti FiltriDocumentiStampa(const OpzioniStampaDocumenti& o,
                                                    const QDate& lavoro);

/// The period filter is on: a period chosen, or a non-blank list of numbers.
[[nodiscard]] bool FiltroPeriodo(const OpzioniStampaDocumenti& o);

/// The positions a run goes over.
[[nodiscard]] IntervalloStampa IntervalloDocumenti(const OpzioniStampaDocumenti& o);

/// Position n passes the "solo i numeri ..." list (always, when the list is not active).
[[nodiscard]] bool NumeroInLista(const OpzioniStampaDocumenti& o, int n);

/// A document dated giorno/mese/anno passes the period; oggi is the working date as
/// dd/MM/yyyy.
[[nodiscard]] bool DocumentoNelPeriodo(const OpzioniStampaDocumenti& o, int giorno, int mese,
                                       int anno, const QString& oggi);

}  // namespace docprint

namespace docprint {

/// The caption of a mode, before the type's name ("Stampa", "Contabilizza documento -").
[[nodiscard]] QString TitoloModo(int modo);
/// The object name of the command that takes the place of "Stampa" in a mode; empty when
/// none does.
[[nodiscard]] QString ComandoModo(int modo);
/// The help page of a mode and type.
[[nodiscard]] QString PaginaAiutoStampa(int modo, int tipo);
/// The hint of "Apri" (`Button_Apri`) in a mode; empty in the modes that do not show it.
[[nodiscard]] QString SuggerimentoApri(int modo);
/// The items of the period combo, index 0..22.
[[nodiscard]] QStringList VociPeriodo();
/// The caption beside the period combo.
[[nodiscard]] QString EtichettaPeriodo(int periodo);
/// The items of the export format choice, in order.
[[nodiscard]] QStringList VociFormatoEsporta();
/// The export format number of an item's text; 0 for any other.
[[nodiscard]] int FormatoEsportaDaTesto(const QString& voce);

/// What a module name resolves to while no automatic rule applies: the name of module 1-5,
/// else 6; "_Pdf" for the pdf version; "Vuoto" when empty; ".Pdp" with the extension.
[[nodiscard]] QString NomeModuloSemplice(const std::array<QString, 6>& nomi, int modulo, bool pdf,
                                         bool estensione);

}  // namespace docprint
