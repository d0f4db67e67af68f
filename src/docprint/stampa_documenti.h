#pragma once

// Printing and posting a range of documents of one type, year and series: the range and its
// filters, and per document the stock, the customer's statement, the due dates and the cash
// book, each marked on the document once done.
//
// Documents are posted in groups (up to 100 documents or 2 seconds, one document when the run
// pauses after each), each made whole or not at all, across a kill or a power cut: the files
// the steps rewrite whole are kept in an undo mark ("<KEY file>.pnu", synced before the first
// change to them); the appends, the article records and the statements' bytes the steps write
// are only planned, and at the group's end, under the locks their writers take, the journal
// naming each of them ("<KEY file>.pna") is written whole and synced, then they are made and
// synced by one flush. The bits of every document of the group then go to a commit mark
// ("<KEY file>.pnc") and the headers are saved. A group cut short before the commit mark is
// undone (its own appended bytes taken out, its records and statement bytes put back where
// nobody wrote since, its statement movements taken out of their chains, other users' writes
// kept) by the next run or station start; one cut short after it is completed. The posting
// lock ("<KEY file>.pnl") is held from the group's first "already posted" check to its last
// header save, and while settling.

#include "docprint/attesa_stampa.h"
#include "docprint/moduli_stampa.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace docprint {

/// The range and filters of page "Documento".
struct FiltriDocumenti {
    bool unSoloDocumento = true;  ///< "un solo documento", else "più documenti"
    int numero = 0;               ///< NumberBox4
    int da = 0;                   ///< NumberBox1
    int a = 0;                    ///< NumberBox2
    /// The highest document number known to the dialog.
    int ultimoEsistente = 0;
    /// The last position the archive's KEY file may hold a document at; -1 unknown.
    int ultimaPosizione = -1;
    bool soloNumeri = false;  ///< "solo i numeri ..." active
    QString lista;            ///< Edit_SoloN
    int periodo = 0;          ///< ComboBox_Per index 0..22
    bool periodoVisibile = false;
    QDate dataLavoro;
};

/// A period chosen, or "solo i numeri ..." with a list that is not blank.
[[nodiscard]] bool FiltroPeriodoAttivo(const FiltriDocumenti& f);
/// First and last position; true when the range is empty (nothing to do).
[[nodiscard]] bool IntervalloDocumenti(const FiltriDocumenti& f, int& primo, int& ultimo);
[[nodiscard]] bool NumeroInLista(const FiltriDocumenti& f, int n);
[[nodiscard]] bool DocumentoNelPeriodo(const FiltriDocumenti& f,
                                       const docstore::Rec_TestFatt2v& testata);

/// 4 sales invoice, 3 sales DdT, -1 any other type.
[[nodiscard]] int TipoContabileDoc(int tipo);
/// -1 for a credit note, else 1.
[[nodiscard]] int SegnoDoc(const docstore::Rec_TestFatt2v& t);

/// The update boxes of page "Documento" and the posting rows of page "Prima Nota".
struct AggiornamentiDoc {
    bool magazzino = false;    ///< CheckBox1_Mag
    bool estratto = false;     ///< CheckBox2_Eco
    bool scadenzario = false;  ///< CheckBox4_Sca
    bool primaNota = false;    ///< CheckBox5_Pno
    bool senzaConferma = false;
    RegistrazioniPN righePN = ImpostaRegistrazioniPN({});
};

/// Cash-book amounts of a document: taxable, tax, total, signed.
struct ImportiPN {
    double imponibile = 0;
    double imposta = 0;
    double totale = 0;
};
[[nodiscard]] ImportiPN ImportiPrimaNota(const docstore::Rec_TestFatt2v& t);

/// What the run does with the store's current document (stato()), beside the cash book.
/// Each step gives true on success; empty members use the store's own routines.
struct PassiDocumento {
    /// Opens position n into the current document: read, valid, customer positioned,
    /// personal price list. Empty: ApriDocumentoStampa.
    std::function<bool(int n)> apri;
    /// The document access check. Empty: shell::AccessoDocumento.
    std::function<bool()> accesso;
    std::function<bool(bool soloMagazzino)> magazzino;
    std::function<bool(int segno)> estratto;
    std::function<bool(int segno)> scadenze;
    /// Files the stock, statement and due-date steps may rewrite, for the undo mark.
    std::function<QStringList(const AggiornamentiDoc& agg)> fileToccati;
    /// Files those steps only append to: the journal keeps what they append.
    std::function<QStringList(const AggiornamentiDoc& agg)> fileAccodati;
    /// Prints the current document through the module file; true when every copy printed.
    std::function<bool(const QString& modulo)> stampa;
    /// "già contabilizzato" question; empty: base::Domanda.
    std::function<bool(const QString& domanda)> conferma;
};

struct OpzioniLavoroStampa {
    FiltriDocumenti filtri;
    AggiornamentiDoc agg;
    QString moduloFile;
    SceltaModulo scelta;
    bool copiaAggiuntiva = false;
    bool soloMagazzino = false;
    bool moduloAutomatico = false;
    bool aggiorna = false;
    bool nonStampare = false;
    /// Seconds waited after each posted document of a multi-document run.
    double pausaSecondi = 0.6;
    PassiDocumento passi;
    /// Asks for the printer before a run that prints and is not an extra copy; false when
    /// the user cancelled. Empty: no question, the printing step's own printer.
    std::function<bool()> scegliStampante;
    AttesaStampa attesa;
};

struct EsitoStampaDocumenti {
    int stampati = 0;
    int contabilizzati = 0;
    /// Documents whose posting had a failed step.
    int conErrori = 0;
    /// Posting was refused by the access rights: nothing was posted.
    bool aggiornamentiNegati = false;
    /// The printer choice was cancelled and the run ended.
    bool annullata = false;
};

/// The range loop over the store's current type, year and series (stato()). Errors are
/// shown as they happen ("§§§ Nell'aggiornamento ..."); a failed step is undone, so the
/// document keeps its bit clear and the next run proposes it again. Posting needs the
/// modifying right of the type's module, and each posting account its "P" right.
EsitoStampaDocumenti StampaAggiornaDocumenti(const OpzioniLavoroStampa& o);

/// Opens position n as the run's current document; false for an empty or unreadable one.
/// Its customer or supplier becomes the archive's current element and, with aggiornaListino,
/// a sales document that is not a credit note updates the customer's personal price list
/// when the type asks for it (a failure is shown; the document still opens). A job that
/// opens the same documents again passes false, so each list takes a document once.
bool ApriDocumentoStampa(int n, bool aggiornaListino = true);

/// The marks of a posting run of an archive.
[[nodiscard]] QString MarcaAnnullaContabilizzazione(const docstore::ArchivioDoc& a);
[[nodiscard]] QString GiornaleContabilizzazione(const docstore::ArchivioDoc& a);
/// The lock file of the archive's posting runs.
[[nodiscard]] QString BloccoContabilizzazione(const docstore::ArchivioDoc& a);
[[nodiscard]] QString MarcaConfermaContabilizzazione(const docstore::ArchivioDoc& a);
/// The commit mark of one document: its position, the posting bits its header takes and,
/// with registrazione, the posting text. Four lines, Windows-1252, CR LF.
struct ConfermaContabilizzazione {
    int posizione = 0;
    int bit = 0;
    bool registrazione = false;
    QString testoPN;
    bool operator==(const ConfermaContabilizzazione&) const = default;
};
[[nodiscard]] QByteArray ScriviConfermaContabilizzazione(const ConfermaContabilizzazione& c);
/// Nothing for bytes that are not exactly such a mark.
[[nodiscard]] std::optional<ConfermaContabilizzazione> LeggiConfermaContabilizzazione(
    QByteArrayView b);
/// The commit mark of a group of documents posted together: one such mark after another.
[[nodiscard]] QByteArray ScriviConfermeContabilizzazione(
    const std::vector<ConfermaContabilizzazione>& c);
/// Nothing for bytes that are not exactly one or more such marks.
[[nodiscard]] std::optional<std::vector<ConfermaContabilizzazione>> LeggiConfermeContabilizzazione(
    QByteArrayView b);
/// Settles a posting run cut short: completes the documents of a committed group, undoes an
/// uncommitted one.
platform::Result RecuperaContabilizzazione(const docstore::ArchivioDoc& a);
/// The archive whose KEY file has that name in that folder; nothing for another name.
[[nodiscard]] std::optional<docstore::ArchivioDoc> ArchivioDaFileKey(const QString& cartella,
                                                                     const QString& nome);
/// At a station's start: settles the posting runs of the archives in the folder that were
/// cut short and whose run no longer lives (its lock is free); failures are shown. Gives
/// the number settled.
int SaldaContabilizzazioniInterrotte(const QString& cartella);

/// "§§§ Nell'aggiornamento " + what + " [ ND=..." for a failed step; nothing otherwise.
void SegnalaErroreAggiornamento(const QString& cosa, bool riuscito);

}  // namespace docprint
