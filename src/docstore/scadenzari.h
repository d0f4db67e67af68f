#pragma once

// Due-date registers: the list file GSCACODS.DAT, the register files GSCA<code>.DAT and the
// appends of a document's instalments.
//
// Both are text files of one value per line. A first line that is one of the version
// markers is a marker, never a value. Register file layouts (lines per entry):
//   311    SG, SM, SA, IMPORTO, Annotz, TIPOSC, Pagato, DataPag, NotePag
//   333    SG, SM, SA, IMPORTO, Annotz, TIPOSC, Pagato
//   plain  SG, SM, SA, IMPORTO, Annotz, type (first 5 characters kept), Pagato
//   extended plain (once a type line starts "#<+>#", to the end of the file)
//          SG, SM, SA, IMPORTO, Annotz, separator, TIPOSC, Pagato, two more description lines
// List file layouts: 312 Codice, Descr, AvvisoOk, ggPrima, ggDopo, Utente; 333 the first
// five; no marker Codice, Descr.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

namespace docstore {

/// One due date.
struct RecGSCA {
    std::uint16_t SG = 0;
    std::uint16_t SM = 0;
    std::uint16_t SA = 0;
    std::int32_t Rd = 0;  ///< ChiaveData31 of the date; computed, never stored
    QString Annotz;
    double IMPORTO = 0;
    QString TIPOSC;
    QChar Pagato = u' ';
    std::int32_t DataPag = 0;  ///< ChiaveData; 0 none
    QString NotePag;
    bool Nascondi3 = false;
    /// The amount line as read when it was not a number (IMPORTO then reads 0): kept so the
    /// entry is never written back with an amount it did not have.
    QString importoIllegibile;

    bool operator==(const RecGSCA&) const = default;
};

/// One register.
struct CodS {
    std::int32_t Codice = 0;
    std::int32_t ggPrima = 0;
    std::int32_t ggDopo = 0;
    std::int32_t Utente = 0;
    bool AvvisoOk = false;
    QString Descr;

    bool operator==(const CodS&) const = default;
};

struct StatoScadenze {
    std::vector<RecGSCA> ListaScadenze;
    std::vector<CodS> ListaScadenzari;
    QString CodiceScadenzarioAttivo = QStringLiteral("0001");
    QString DescrScadenzarioAttivo;
    /// Settings of the appends: the name before the annotation; "ACC."/"SALDO" types for sales.
    bool ScadNomePrima = false;
    bool ScadSaldoAcconto = false;
    /// The last CaricaScadenze found the register's file and could not read it: the list is
    /// empty for that, not because the register is.
    bool RegistroNonLetto = false;
};

StatoScadenze& statoScadenze();

inline constexpr char16_t NomeBloccoScadenze[] = u"Scadenze";

// Line encodings.
/// Picture 30 without thousands separators, "." for the decimal comma, "0" for blank.
[[nodiscard]] QString ImportoScadInTesto(double importo);
/// Scientific notation past the 10th character (older writers), else picture 30 with "."
/// read as ","; false for a bad number (importo 0).
[[nodiscard]] bool TestoInImportoScad(const QString& testo, double& importo);
[[nodiscard]] bool FlagPagatoDaTesto(const QString& testo);
[[nodiscard]] QChar CarattereFlagPagato(const QString& testo);
[[nodiscard]] QString TestoFlagPagato(bool pagato);
/// " F " + number + " del " + date.
[[nodiscard]] QString RiferimentoFattura(const QString& numero, int giorno, int mese, int anno);

struct LetturaScadenze {
    std::vector<RecGSCA> lista;
    /// A number line did not read: that value reads 0.
    bool datiErrati = false;
};

/// Reads a register file's bytes. Annotz passes through the case-style setting; a yearly
/// entry ("ANNUALE") of an earlier year comes back unpaid in annoLavoro. Not sorted.
[[nodiscard]] LetturaScadenze LeggiScadenze(QByteArrayView byte, int annoLavoro);
/// Version 311; entries with a blank description are left out.
[[nodiscard]] QByteArray ScriviScadenze(const std::vector<RecGSCA>& lista);
/// Ascending by date, then by the sort key of the description; equal entries keep their order.
void OrdinaScadenze(std::vector<RecGSCA>& lista);

struct LetturaScadenzari {
    std::vector<CodS> lista;
    bool datiErrati = false;
};
[[nodiscard]] LetturaScadenzari LeggiScadenzari(QByteArrayView byte);
/// Version 312.
[[nodiscard]] QByteArray ScriviScadenzari(const std::vector<CodS>& lista);

// The files of CartellaScadenze, through the unit state.
/// CodiceScadenzarioAttivo := the number clamped to 1..9999 in four digits; the file name.
QString ImpostaScadenzario(int numero);
[[nodiscard]] QString NomeFileScadenze();
[[nodiscard]] QString NomeFileScadenzari();
/// Reads GSCACODS.DAT into ListaScadenzari; a missing file gives an empty list.
void CaricaScadenzari();
/// The mark of an append to a register ("<register>.acc"), there only while the append is
/// not yet on disk.
[[nodiscard]] QString MarcaAccodoScadenze(const QString& registro);
/// Reads the current register into ListaScadenze and sorts it; a missing or unreadable file
/// gives an empty list without a message; bad numbers are reported afterwards. The lines of
/// an append a power cut cut short go first (the caller holds the register's lock).
void CaricaScadenze();
/// Writes ListaScadenze to the current register (an empty list deletes the file). The old
/// file is copied to ".Old"/".Sv" first and replaced only once the new one is whole; an
/// entry whose amount could not be read is refused, and so is a failed write, with the
/// reason. Nothing is shown.
[[nodiscard]] platform::Result SalvaScadenze();

/// The lock name of the current register file.
[[nodiscard]] QString NomeBloccoFileScadenze();

/// Appends every instalment of rate ("N|date|amount|..."): register 1 for a sale, else
/// registro. False when the lock is refused or the file cannot be written; nothing appended
/// then. rifPrimaNota is the current document's cash-book reference.
[[nodiscard]] bool AggiungiScadenzeDocumento(const QString& rate, const QString& nome,
                                             const QString& numero, std::int32_t chiavePagamento,
                                             int registro, bool pagato, bool vendita, int giorno,
                                             int mese, int anno, double fattore,
                                             const QString& notaPagamento, const QString& suffisso,
                                             const QString& rifPrimaNota);
/// One instalment i of n due on the given date.
[[nodiscard]] bool AggiungiScadenza(const QString& nome, const QString& numero,
                                    const QString& suffisso, std::int32_t chiavePagamento, int n,
                                    int i, int registro, bool pagato, bool vendita, int gs, int ms,
                                    int as, int giorno, int mese, int anno, double importo,
                                    const QString& notaPagamento);

}  // namespace docstore
