#pragma once

// Small shared helpers: lire and euro, VAT, code and tag texts, titles, widths, colours.

#include <QRect>
#include <QString>
#include <QtGlobal>

namespace base {

struct StatoRoutineVarie {
    int IndiceColore = 0;
    QString PrefissoTitoli;
    bool MailConfermataOk = false;
    bool MailConfermaAutoOk = false;
    QString ListaQuattroUltima;
    int TipoListaUltima = 0;
    /// Next progressive number of cash-book registrations; kept here until the cash
    /// book owns it.
    int NumProgrPN = 1000;
    int larghezzaUsata = 2;  // running total of IniziaLarghezzeColonne and its quotas
    int larghezzaTotale = 0;
};

/// The state of this run.
StatoRoutineVarie& statoRoutineVarie();

/// The kind of program of the suite: 1 for this program.
inline constexpr int ProgrammaTipo = 1;

// Currency and numbers
double EuroInLire(double x);
double LireInEuro(double x);
QString NomeValutaLire();
QString NomeValutaEuro();
/// Sets errore on a text that is not a number (never clears it).
double ConvertiNumero(const QString& testo, bool& errore);
QString FormattaSenzaMigliaia(double x);
QString InteroOVuoto(int n);
double FattorePercentuale(double x);
QString FormattaPercentuale(bool biancoSeZero, double b, double c);
QString PercentualeDifferenza(bool biancoSeZero, double b, double c);
double AliquotaIva(double v);
double FattoreIva(double v);
double ScorporaIva(bool scorpora, double v, double importo);
bool MeseValido(int m);
void InvertiFlag(int& flag);

// Working date
QString DataLavoroTesto();
QString DataLavoroSpostata(int n);
QString PrefissoDataLavoro();

// Texts and codes
/// One digit character, or "*" for an empty code or one not of A-Z and 0-9 only.
QString CarattereControllo(const QString& codice);
QString CodiceNazione(const QString& testo);
QString ApplicaStileTesto(const QString& testo);
QString CodiceSenzaSuffisso(const QString& codice);
QString CodiceSenzaSuffissoSe(const QString& codice, bool togli);
bool SuffissoCodiceAttivo();
bool FlagSiInPosizione(const QString& flags, int i);
bool FlagSiInPosizioneDef(const QString& flags, int i);
bool ContieneUnCarattere(const QString& a, const QString& b);
/// 1-based positions of "[" + key and of the next "]" in the upper-cased text.
bool PosizioneTag(const QString& chiave, const QString& testo, int& inizio, int& fine);
int ValoreTagIntero(const QString& chiave, const QString& testo);
bool EstraiRiferimentoDdt(const QString& testo, bool soloCifre, bool azzera, QString& numero,
                          QString& data);
QString ScegliTestoProgramma(const QString& testoTipo4, const QString& testo);
QString NomeModuloMagazzino();

// Titles, labels and tags
/// The program's name and edition, as titles, logs, backups and the about box show them.
QString NomeProgramma();
QString VersioneProgramma();
QString TitoloStampa(const QString& testo);
QString AggiungiPrefissoTitolo(const QString& titolo);
QString TogliPrefissoTitolo(const QString& titolo);
/// Ends after the program's name when no support site is set.
QString PiedeStampa();
QString EtichettaRegistrazionePN(int n);
QString EtichettaUltimaRegPN();
/// Shows the notice of the registrations saved from primo on; true when one was due.
bool MessaggioRegistrazioniPN(int primo);
bool ConfermaInvioMail(const QString& domanda = QString());

// Colours (0x00BBGGRR values), widths, styles and pictures
quint32 ColoreSuccessivo();
quint32 ColoreImporto(const QString& testo);
void ColoriGradienteDefault();
void IniziaLarghezzeColonne(int totale);
int LarghezzaColonnaQuota(double frazione);
int LarghezzaColonnaResto();

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};
int StileFontIntero(const FontStyle& stile);
FontStyle StileFontDaIntero(int n);

/// The rectangle to draw an image of the given size in rect: stretched, or scaled
/// keeping its proportions and centred as asked.
QRect AdattaImmagineRettangolo(int larghezzaImmagine, int altezzaImmagine, bool centraOrizzontale,
                               bool centraVerticale, const QRect& rettangolo);
QString CodiceSimbologiaBarcode(int tipo);
QString NomeTipoBarcode(int tipo);
QString CarattereSeparatore(int n);

// Other
/// True when count >= 1500 and the user answers no to the sort question.
bool RinunciaOrdinamento(int conteggio);
void TracciaInattiva(const QString& testo);
void NessunaOperazione();
bool ProgrammaTipo4();
bool ProgrammaTipo5();
/// The suite's feature set of program kinds 1-3 holds this program.
bool programmaTipi123();
/// The suite's feature set of program kinds 1-4 holds this program.
bool programmaTipi1234();
void ImpostaListaDefaultUltima();

/// The address of the first (second) certified-mail account when it sends by direct
/// SMTP, else "pec" ("pec 2").
QString EtichettaPec1();
QString EtichettaPec2();

}  // namespace base
