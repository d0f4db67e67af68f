#pragma once

// What the document exports share: a document as an export takes it, the settings they read,
// the customer or supplier of a document, a run's reading of an archive's positions and the
// outcome of a run.

#include "docstore/archivio_doc.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace archive {
struct ELEM;
struct RecArchivio;
}  // namespace archive

namespace platform {
class SyncBatch;
}

namespace docstore {

/// One document of an export: its archive's type and series, its position, header and rows.
struct DocumentoEsportato {
    int tipo = 1;
    int serie = 0;
    int posizione = 0;
    Rec_TestFatt2v testata;
    RigheDoc righe;
};

/// Every setting an export reads; ParametriEsportazioneCorrenti() fills them from the run.
struct ParametriEsportazione {
    bool TroncaDecimaliOk = true;
    int TipoArrImporti = 12;
    int TipoArrQuantita = 14;
    int ArrotPrezziDoc = 12;  ///< unit prices of the document's side
    int TipoArrPercPiu = 14;
    bool IvaNegativaOk = true;
    bool GestRitContrDoc = true;
    bool NumerazioneAlfaOk = false;
    bool opzioneNaturaIva = false;
};

/// The settings of the run for documents of type tipo.
[[nodiscard]] ParametriEsportazione ParametriEsportazioneCorrenti(int tipo);

/// The VAT texts of a run (TestoIvaRiga: the nature of an exemption code, else the rate):
/// each VAT value goes to the VAT table once.
class TestiIvaEsportazione {
public:
    explicit TestiIvaEsportazione(bool opzioneNatura) : m_natura(opzioneNatura) {}
    [[nodiscard]] QString operator()(double iva);

private:
    bool m_natura;
    std::vector<std::pair<double, QString>> m_cache;
};

/// The customers or suppliers archive an export looks the documents' customers up in,
/// indexed once by internal code (the first element of a code wins).
class AnagraficheEsportazione {
public:
    /// arc may be nil: no customer is ever found.
    explicit AnagraficheEsportazione(const archive::RecArchivio* arc);

    /// The element whose internal code is codice; nil for a code below 0 or none.
    [[nodiscard]] const archive::ELEM* cerca(int codice) const;
    /// The trimmed field number n of the record; empty without element.
    [[nodiscard]] QString campo(const archive::ELEM* e, int n) const;
    [[nodiscard]] bool fornitori() const;
    [[nodiscard]] const archive::RecArchivio* archivio() const { return m_arc; }

private:
    const archive::RecArchivio* m_arc;
    std::unordered_map<std::int32_t, const archive::ELEM*> m_codici;
};

/// The positions of one archive as an export run reads them: a save cut short is settled
/// first, then every document is read from the main copy under the archive's shared lock,
/// held across the run. A document that is not sound there is read again by LeggiDocumento,
/// which repairs it from the mirror.
class LettoreDocumenti {
public:
    LettoreDocumenti(const ArchivioDoc& a, const ImpostazioniArchivio& imp);
    ~LettoreDocumenti();
    LettoreDocumenti(const LettoreDocumenti&) = delete;
    LettoreDocumenti& operator=(const LettoreDocumenti&) = delete;

    /// Takes the lock and opens the files; a missing KEY file gives no positions.
    [[nodiscard]] platform::Result apri();
    /// The last position of the KEY file whose key holds data (0 when none).
    [[nodiscard]] int ultimaPosizione() const { return m_ultima; }
    /// The first position from pos on that may hold a document: the positions before it lie
    /// in a hole of the KEY file. Past ultimaPosizione, or with the files closed, pos itself.
    [[nodiscard]] int prossimaPosizione(int pos);

    enum class Esito { Letto, Vuoto, Errore };
    /// Reads position pos into doc (tipo, serie and posizione included); without conRighe
    /// the rows are left out (doc.righe empty). Vuoto for a position whose key is not in
    /// use, points to no header or whose header is not in use; Errore, with
    /// the reason in errore(), when the archive is busy or the document damaged in both
    /// copies.
    [[nodiscard]] Esito leggi(int pos, DocumentoEsportato& doc, bool conRighe = true);
    [[nodiscard]] const platform::Result& errore() const { return m_errore; }

private:
    enum class Veloce { Letto, Vuoto, Lento };
    Veloce leggiVeloce(int pos, DocumentoEsportato& doc, bool conRighe);
    platform::Result apriFile();
    void chiudiFile();

    ArchivioDoc m_a;
    ImpostazioniArchivio m_imp;
    /// A save could not be settled: every document goes through LeggiDocumento.
    bool m_lento = false;
    int m_ultima = 0;
    std::unique_ptr<BloccoDoc> m_lock;
    std::unique_ptr<FileArchivioLetto> m_key, m_tst, m_dtt, m_str;
    /// Per DTT record, the read that last met it: a row chain meeting itself loops.
    std::vector<std::uint32_t> m_visti;
    std::uint32_t m_giro = 0;
    platform::Result m_errore;
};

/// The outcome of an export run.
struct [[nodiscard]] EsitoEsportazione {
    platform::Result esito;
    /// The positions written, in order, for the run report.
    std::vector<int> esportati;
};

/// "Nessun documento da esportare": a range without documents writes nothing.
inline constexpr char16_t MessaggioNessunDocumento[] = u"Nessun documento da esportare";

/// A document an export may not take: a read that failed, texts or rows lost to a broken or
/// foreign chain, or a damaged main copy whose mirror is damaged too. Success otherwise.
[[nodiscard]] platform::Result DocumentoDanneggiato(int pos, const LetturaDocumento& l);

/// The failure of a write of an export file, in Italian, with the system's reason.
[[nodiscard]] platform::Result ErroreScritturaEsportazione(const QString& percorso,
                                                           const platform::Result& r);
/// The one writer of the exports' files: the whole file (the old one stays whole on
/// failure) or, with accoda, the bytes appended (the file cut back on failure). An export's
/// bytes are gathered in a std::string, whose appends grow it geometrically, and only viewed
/// here. The failure is ErroreScritturaEsportazione.
[[nodiscard]] platform::Result ScriviFileEsportazione(const QString& percorso, QByteArrayView byte,
                                                      bool accoda);
/// Makes the files of an export run durable at its end (the run writes them inside the
/// batch); the failure, in Italian, carries the system's reason and the folder.
[[nodiscard]] platform::Result flushExportRun(platform::SyncBatch& batch);

}  // namespace docstore
