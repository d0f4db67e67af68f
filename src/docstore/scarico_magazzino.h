#pragma once

// Stock update from document rows: article fields, histories, averages and warehouse
// movements; and the merging of rows of one article.

#include "archive/archivio.h"
#include "docstore/documento.h"
#include "docstore/movimenti_magazzino.h"
#include "platform/result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace docstore {

/// Settings of the stock update that no settings file of this program holds yet.
struct ImpostazioniMagazzino {
    bool AvvisoGiacenzaNegOk = false;
    bool QtaZeroComeUnoOk = false;
    bool DepositiOk = false;
    bool StoriaFornitoriCampo23Ok = false;
    int LungCodiceStoria = 0;
    bool RigheQtaZeroOk = false;
};

/// What the update asks of the document rows' helpers, which belong to the document store's
/// row routines.
struct ServiziRigheMag {
    /// Installed by docstore::installa(). The net factor of three discounts. Empty:
    /// (1 - c/100) x (1 - b/100) x (1 - a/100).
    std::function<double(double a, double b, double c)> FattoreSconti;
    /// Installed by docstore::installa(). The row is free of charge. Empty: no row is.
    std::function<bool(const ARTC& riga)> RigaOmaggio;
    /// Installed by docstore::installa(). The code marks a special row or an internal note.
    /// Empty: no code does.
    std::function<bool(const QString& codice)> RigaNonArticolo;
    /// Installed by docstore::installa(). The article a row moves: by code, by description,
    /// or the article for rows outside the stock. Empty: the article whose code is the row's.
    std::function<archive::ELEM*(ARTC& riga)> ArticoloDiRigaMag;
    /// Installed by docstore::installa(). The movement's description of a row, with its coded
    /// columns. Empty: the row's description.
    std::function<QString(const ARTC& riga)> TestoColonneCodificate;
};
ServiziRigheMag& serviziRigheMag();

struct StatoMagazzino {
    ImpostazioniMagazzino impostazioni;
    const archive::RecArchivio* ArchivioTaglie = nullptr;
    int PosCampoTipo = 0;
    int PosCampoTaglie = 0;
    bool TaglieAttiveOk = false;
};
StatoMagazzino& statoMagazzino();

/// (1 - c/100) x (1 - b/100) x (1 - a/100), or the store's own routine when installed.
[[nodiscard]] double FattoreScontiMag(double a, double b, double c);

/// One call of the update: the document's data and the switches of the caller.
struct ContestoScarico {
    QString nome;
    QString numero;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    std::int32_t codCli1 = 0;
    std::int32_t codCli2 = 0;
    std::int32_t codCli3 = 0;
    QString citta;
    QString prov;
    QString cap;
    QString zona;
    bool nuovoCliente = false;
    bool notaCredito = false;
    bool inverti = false;
    bool aggiornaGiacenza = true;
    bool statistiche = true;
    bool movimenti = true;
    int annidati = 0;
    /// Movements gathered by the run and appended at its end in one write per file.
    std::vector<REC_PNOT2v> movimentiA;
    std::vector<REC_PNOT2v> movimentiQ;
    /// Article texts of a run through the record engine, written with the movements at its
    /// end; an article met again reads its text from here.
    std::vector<std::pair<archive::ELEM*, archive::REC_254>> articoliInSospeso;
};

/// The articles archive as the update reaches it. Empty members use the record engine:
/// an exclusive open, the close, and AggiornaElemento.
struct ArticoliMag {
    archive::RecArchivio* arc = nullptr;
    std::function<bool()> apri;
    std::function<void()> chiudi;
    std::function<platform::Result(archive::ELEM* e, const archive::REC_254& testo)> salva;
    /// The caller journals every write before it is made and undoes a failed step itself
    /// (a posting run): the record engine writes without an undo mark of its own.
    bool giornaleDelChiamante = false;
};

/// Updates the articles of every row; false when the articles' record file does not open,
/// or (through the record engine) the year's movement files are busy, a run cut short
/// cannot be undone, or the articles and movements could not be written.
/// Through the record engine the articles and the movements of the run are written together
/// under an undo mark (NomeMarcaScaricoMag), so a failure or a kill leaves all of them or
/// none; a failure is shown. With giornaleDelChiamante the caller's journal stands for the
/// mark. Through the hooks each article is saved as its row is done and
/// the movements are appended at the end.
bool ScaricaMagazzinoDoc(RigheDoc& righe, ContestoScarico& ctx, int tipoMovimento,
                         ArticoliMag articoli);
/// One row; nothing past 12 levels or 100 nested updates. Without a salva hook the article's
/// new text waits in ctx for ScaricaMagazzinoDoc to write it.
void AggiornaArticoloRiga(ARTC& riga, int tipo, int profondita, ContestoScarico& ctx,
                          ArticoliMag& articoli);
/// Adds change to numeric field n of the record in hand; the new value, 0 when the field is
/// not defined or not a number (the error names the article).
double AggiornaCampoNum(const archive::RecArchivio* arc, archive::REC_254& testo, int n,
                        int picture, bool avviso, const QString& testoErrore,
                        const QString& testoNegativo, double variazione, const ARTC& riga, int tipo,
                        ContestoScarico& ctx);
void StoriaNomiArt(const archive::RecArchivio* arc, archive::REC_254& testo, int n,
                   const QString& nome);

/// Merges rows of one article; true when any were merged.
bool RaggruppaRigheDoc(RigheDoc& righe, int modoPrezzo, bool confrontaDescrizioni,
                       int lunghezzaCodice, int modoOrdine);
[[nodiscard]] QString TestoIdentico(const QString& testo);

void SetArticleSizeFlags(bool abilita, const archive::RecArchivio* archivio);

}  // namespace docstore
