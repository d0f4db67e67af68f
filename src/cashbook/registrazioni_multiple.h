#pragma once

// One operation registered as up to five movements on several accounts.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace cashbook {

/// The registration types, in the order of the window's radio group.
enum TipoRegistrazione : int {
    TipoDocumenti = 0,
    TipoVersamenti = 1,
    TipoContropartite = 2,
    TipoAltro = 3,
};

/// Lines A to E.
enum RigaReg : int { RigaA = 0, RigaB, RigaC, RigaD, RigaE, NumeroRigheReg };

struct RigaRegMultipla {
    bool attiva = false;
    QString importo;
    QString conto;  ///< the account combo's entry, "NN  Descrizione"; empty: none selected
    QString codice;
    QDate data;                ///< payment date (lines D and E)
    bool aggiornaPag = false;  ///< counter-movement on "Incassi / Pagamenti" (D and E)
};

/// The values of the registration window.
struct DatiRegMultipla {
    int tipo = TipoDocumenti;
    QDate data;
    QString tipoOperazione;  ///< EditT1
    QString riferimento;     ///< EditT2
    bool soloRiferimento = false;
    QString percIva;  ///< EditB0
    std::array<RigaRegMultipla, NumeroRigheReg> righe;
};

/// The type of the last template saved in this run.
struct StatoRegMultipla {
    int TipoRegMultipla = 0;
};

StatoRegMultipla& statoRegMultipla();

/// The template of a type (0..3), kept in the last-use state two to a line, each as its
/// record fields; empty when none was saved.
[[nodiscard]] QString ModelloRegMultipla(int tipo);
void ImpostaModelloRegMultipla(int tipo, const QString& record);

/// Picture code of VAT rates.
inline constexpr int TipoArrPercIva = 14;

/// The entry of voci whose number is numero ("04"); empty when none.
QString VoceContoNumero(const QStringList& voci, const QString& numero);

/// Amount edit of a line shown: exactly when its tick is ticked.
bool ImportoVisibile(const DatiRegMultipla& d, int riga);
bool PercentualeIvaVisibile(const DatiRegMultipla& d);
/// "Agg. I/P" of line D or E shown (reads the receipts/payments setting).
bool AggiornaPagVisibile(const DatiRegMultipla& d, int riga);

/// The 30-field record of the form.
QString RecordRegMultipla(const DatiRegMultipla& d);
/// Fills the form from a record (the registration and payment dates stay); nothing for an
/// empty text. Accounts are chosen from voci by number.
void CaricaRecordRegMultipla(DatiRegMultipla& d, const QString& record, const QStringList& voci);

/// Ticks of the type ("Versamenti": A and E only, and no "solo riferimento").
void ImpostaTipoRegMultipla(DatiRegMultipla& d);
/// Standard settings of the current type, accounts chosen from voci by number.
void InizializzaRegMultipla(DatiRegMultipla& d, const QStringList& voci);
void AzzeraRegMultipla(DatiRegMultipla& d);
/// The template of the current type, or the standard settings when it is blank.
void CaricaModelloRegMultipla(DatiRegMultipla& d, const QStringList& voci);
/// Keeps the form as the template of its type, in memory; the last-use state file gets it
/// when it is next written.
void SalvaModelloRegMultipla(const DatiRegMultipla& d);

/// Derived amounts: VAT, total, and the total proposed as deposit and balance; without the
/// total, deposit and balance mirror amounts 1 and 2. An amount or rate that is not a number
/// counts 0 and, with segnala, shows "Dati numerici errati".
void RicalcolaImportiRegMultipla(DatiRegMultipla& d, bool conIva, bool segnala = true);
/// The balance: amount 1, or total (or amount 1) less the deposit.
void SaldoRegMultipla(DatiRegMultipla& d);
/// The text is blank or a number by the picture code.
[[nodiscard]] bool numeroRegOk(const QString& testo, int codice);

/// Every reason the registration cannot go, each once: a ticked line without account or
/// code ("Conti e/o codici movimento non definiti"), an amount that is not a number ("Dati
/// numerici errati"). Empty when it can go; nothing is shown.
QStringList ProblemiRegMultipla(const DatiRegMultipla& d);
/// False, with the problems shown as one error, when ProblemiRegMultipla finds any; the
/// registration runs only after a true.
bool ControllaRegMultipla(const DatiRegMultipla& d);

struct EsitoRegMultipla {
    int primo = 0;         ///< first progressive number
    int ultimo = 0;        ///< last progressive number taken
    QString contiFalliti;  ///< ElencoContiFalliti of this registration
    QString testoLog;      ///< the module log line
};

/// Registers every ticked line through RegistraMovimento, appends the record to the model
/// list (with aggiornaElenco) and to the summary of annoRiepilogo when "Tipo Operazione"
/// is not blank, shows the outcome and logs it. Accounts that could not be written are
/// shown by name; "Registrazione effettuata" only when none failed.
EsitoRegMultipla RegistraRegMultipla(const DatiRegMultipla& d, int annoRiepilogo,
                                     bool aggiornaElenco);

}  // namespace cashbook
