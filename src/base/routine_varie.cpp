/*
 * Gathers small helpers used across the program: lire and euro conversion, VAT rates and
 * percentages, working-date texts, a check digit on codes, bracketed tags, delivery-note
 * references, title prefixes, cash-book labels, colour cycling, column-width sharing, font-style
 * bits, image fitting and lookup tables for barcodes and separators. Run-wide state lives in the
 * one StatoRoutineVarie that statoRoutineVarie returns. Several helpers read or briefly change
 * impostazioni() settings. Column widths need IniziaLarghezzeColonne before the quota and rest
 * calls, since these add to and read the same running total.
 */
#include "base/routine_varie.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/state_reset.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// EuroInLire multiplies by this rate and LireInEuro divides by it through DividiReali.
constexpr double lirePerEuro = 1936.27;

// Red sits in the low byte: rgb(0, 128, 0) is 128 * 256 = 32768.
constexpr quint32 rgb(quint32 r, quint32 g, quint32 b)
{
    return r + 256 * g + 65536 * b;
}

// The 24 colours ColoreSuccessivo walks through in order, wrapping after the last.
constexpr std::array<quint32, 24> cicloColori = {
    rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(0, 0, 255),     rgb(255, 255, 0),   rgb(128, 128, 255),
    rgb(255, 0, 255), rgb(0, 255, 255), rgb(128, 255, 128), rgb(255, 255, 128), rgb(0, 0, 128),
    rgb(0, 128, 0),   rgb(128, 0, 0),   rgb(255, 128, 255), rgb(128, 128, 0),   rgb(128, 255, 255),
    rgb(128, 0, 128), rgb(0, 128, 128), rgb(255, 128, 128), rgb(255, 128, 0),   rgb(128, 0, 255),
    rgb(0, 255, 128), rgb(128, 255, 0), rgb(255, 0, 128),   rgb(0, 128, 255)};

// Odd-position values of the Italian tax code, by value 0..25 (A or 0, B or 1, ...).
constexpr std::array<int, 26> valoriDispari = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                               20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

}  // namespace

StatoRoutineVarie& statoRoutineVarie()
{
    // Built once, on the first call, with a callback that puts back a default-constructed state.
    static const platform::StateReset reset{[] { statoRoutineVarie() = {}; }};
    static StatoRoutineVarie stato;
    return stato;
}

// Currency and numbers

double EuroInLire(double x)
{
    return x * lirePerEuro;
}

double LireInEuro(double x)
{
    return DividiReali(x, lirePerEuro);
}

QString NomeValutaLire()
{
    return u"Lire"_s;
}

QString NomeValutaEuro()
{
    return u"Euro"_s;
}

double ConvertiNumero(const QString& testo, bool& errore)
{
    if (testo.indexOf(u'E') >= 10) {
        QString s = TogliSpazi(testo);
        s.replace(u',', u'.');
        bool ok = false;
        const double x = s.toDouble(&ok);
        if (!ok) {
            errore = true;
            return 0;
        }
        return x;
    }
    return TestoInNumeroErr(TogliSeparatoriMigliaia(testo), 30, errore);
}

// Switches the thousands-separator setting to 2 only for the FormattaNumero call, then restores
// the previous value, so callers see the setting unchanged.
QString FormattaSenzaMigliaia(double x)
{
    int& separatore = impostazioni().SeparatoreMigliaia;
    const int prima = separatore;
    separatore = 2;
    const QString testo = FormattaNumero(30, true, x);
    separatore = prima;
    return testo;
}

QString InteroOVuoto(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

double FattorePercentuale(double x)
{
    // For example, 22 gives 1.22.
    return 1 + x / 100;
}

// Expresses c as a percentage of b. When b is exactly 100, c already is that percentage and the
// division is skipped. For example, b = 200 and c = 50 give 25, formatted with the TipoArrPercMeno
// rounding, with blanks removed and '%' appended only when the text is not empty.
QString FormattaPercentuale(bool biancoSeZero, double b, double c)
{
    const double valore = b == 100 ? c : DividiReali(c * 100, b);
    QString testo = FormattaNumero(impostazioni().TipoArrPercMeno, biancoSeZero, valore);
    testo.remove(u' ');
    if (!testo.isEmpty())
        testo += u'%';
    return testo;
}

// The change from b to c as a percentage of |b|, with the sign of b − c. For example, b = 80 and c
// = 60 give 20 * 100 / 80, which is 25%. For b = −80 and c = −60 the result is −25%.
QString PercentualeDifferenza(bool biancoSeZero, double b, double c)
{
    return FormattaPercentuale(biancoSeZero, std::fabs(b), b - c);
}

// Values below 100 are the rate itself, and zero or negative values give 0. From 100 up the
// hundreds are stripped: 122 gives 22, and 1004 gives trunc(1004.49) / 100 = 10, so 1004 − 1000 =
// 4. The added 0.49 moves a value just under a hundred boundary into the next hundred before the
// integer division.
double AliquotaIva(double v)
{
    if (v < 100)
        return v > 0 ? v : 0;
    return v - 100 * (static_cast<qint64>(std::trunc(v + 0.49)) / 100);
}

double FattoreIva(double v)
{
    return 1 + AliquotaIva(v) / 100;
}

double ScorporaIva(bool scorpora, double v, double importo)
{
    // Takes VAT out of a gross amount: 122 at rate 22 gives 122 / 1.22 = 100. Without scorpora the
    // amount is returned unchanged.
    return scorpora ? DividiReali(importo, FattoreIva(v)) : importo;
}

bool MeseValido(int m)
{
    return m >= 1 && m <= 12;
}

void InvertiFlag(int& flag)
{
    // Any nonzero value becomes 0, and only 0 becomes 1.
    flag = flag == 0 ? 1 : 0;
}

// Working date

QString DataLavoroTesto()
{
    const StatoDate& s = statoDate();
    return DueCifre(s.GiornoLavoro) + u'/' + DueCifre(s.MeseLavoro) + u'/' + DueCifre(s.AnnoLavoro);
}

QString DataLavoroSpostata(int n)
{
    int g = 0, m = 0, a = 0;
    // DataLavoroPiuGiorni fills g, m and a with the working date moved by n days, and DataInTesto
    // then formats that date.
    DataLavoroPiuGiorni(g, m, a, n);
    return DataInTesto(g, m, a);
}

QString PrefissoDataLavoro()
{
    // Empty when date printing is off; otherwise the date in brackets followed by a space, ready
    // to go in front of a line.
    if (!impostazioni().StampaDataOk)
        return {};
    // Shown, not stored: the short date, which follows "Anno a due cifre".
    const StatoDate& s = statoDate();
    return u'[' + DataInTesto(s.GiornoLavoro, s.MeseLavoro, s.AnnoLavoro) + u"] "_s;
}

// Texts and codes

QString CarattereControllo(const QString& codice)
{
    // Letters count A = 0 up to Z = 25 and digits 0 up to 9, so 'A' and '0' have the same value.
    // Characters at even indexes add their value looked up in valoriDispari, the others add the
    // value itself, and the sum modulo 10 becomes the digit. Lowercase letters or any other
    // character give "*".
    if (codice.isEmpty())
        return u"*"_s;
    int somma = 0;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice[i];
        int valore = 0;
        if (c >= u'A' && c <= u'Z')
            valore = c.unicode() - u'A';
        else if (c >= u'0' && c <= u'9')
            valore = c.unicode() - u'0';
        else
            return u"*"_s;
        // Positions 1, 3, 5 ... are the even indexes.
        somma += i % 2 == 0 ? valoriDispari[valore] : valore;
    }
    return QString(QChar(u'0' + somma % 10));
}

QString CodiceNazione(const QString& testo)
{
    // Spaces are removed and the text upper-cased, so " fr " gives "FR". Empty input gives the
    // default "IT".
    const QString s = Maiuscolo(TogliSpazi(testo));
    return s.isEmpty() ? u"IT"_s : s;
}

QString ApplicaStileTesto(const QString& testo)
{
    // ConvDescrizioni 0 upper-cases the text, 2 capitalises the initials, and any other value
    // leaves the text as it is.
    switch (impostazioni().ConvDescrizioni) {
        case 0:
            return Maiuscolo(testo);
        case 2:
            return MaiuscoleIniziali(testo);
        default:
            return testo;
    }
}

QString CodiceSenzaSuffisso(const QString& codice)
{
    QString s = codice;
    // The text is cut at the first '+' only when suffix codes are active, which
    // SuffissoCodiceAttivo never reports here. Spaces are removed in either case.
    if (SuffissoCodiceAttivo()) {
        const qsizetype piu = s.indexOf(u'+');
        if (piu >= 0)
            s.truncate(piu);
    }
    return TogliSpazi(s);
}

QString CodiceSenzaSuffissoSe(const QString& codice, bool togli)
{
    return togli ? CodiceSenzaSuffisso(codice) : codice;
}

bool SuffissoCodiceAttivo()
{
    return false;
}

bool FlagSiInPosizione(const QString& flags, int i)
{
    // The index is 0-based, and indexes out of range give false instead of failing: "SNS" at index
    // 2 gives true.
    return i >= 0 && i < flags.size() && flags[i] == u'S';
}

bool FlagSiInPosizioneDef(const QString& flags, int i)
{
    // An empty flag string counts every position as 'S'. A non-empty but short string still gives
    // false past its end.
    return flags.isEmpty() || FlagSiInPosizione(flags, i);
}

bool ContieneUnCarattere(const QString& a, const QString& b)
{
    // Spaces and case are ignored. The result is true when either side is empty, or when any
    // character of a appears in b: "ab" against "XB" gives true.
    const QString x = Maiuscolo(QString(a).remove(u' '));
    const QString y = Maiuscolo(QString(b).remove(u' '));
    if (x.isEmpty() || y.isEmpty())
        return true;
    for (QChar c : x)
        if (y.contains(c))
            return true;
    return false;
}

// Looks for "[" + key while ignoring case, then for the first ']' after it. Returns false when
// either is missing, and also when fewer than 3 characters lie between the brackets, although
// inizio and fine are still set in that case. For example, "x[ab12]" with key "ab" has aperta = 1
// and chiusa = 6, so inizio is 2 and fine is 7, and the 4 characters inside give true.
bool PosizioneTag(const QString& chiave, const QString& testo, int& inizio, int& fine)
{
    const QString maiuscolo = Maiuscolo(testo);
    const qsizetype aperta = maiuscolo.indexOf(u'[' + Maiuscolo(chiave));
    if (aperta < 0)
        return false;
    const qsizetype chiusa = maiuscolo.indexOf(u']', aperta + 1);
    if (chiusa < 0)
        return false;
    inizio = int(aperta + 1);
    fine = int(chiusa + 1);
    return chiusa - aperta - 1 >= 3;
}

int ValoreTagIntero(const QString& chiave, const QString& testo)
{
    int inizio = 0, fine = 0;
    if (!PosizioneTag(chiave, testo, inizio, fine))
        return 0;
    // With "x[ab12]" and key "ab", da = 2 + 2 = 4 and the length is 7 − 1 − 4 = 2, so "12" is read
    // and 12 is returned. The result is 0 whenever PosizioneTag rejects the tag.
    const int da = inizio + int(chiave.size());  // 0-based index after "[" + key
    return TestoInIntero(testo.mid(da, fine - 1 - da));
}

bool EstraiRiferimentoDdt(const QString& testo, bool soloCifre, bool azzera, QString& numero,
                          QString& data)
{
    // The text is upper-cased, the configured prefix is replaced by "DDT N." and double spaces are
    // collapsed; after that only texts starting with "DDT N." or "DOC N." are accepted. With
    // azzera, numero and data are cleared before any check, so a failed parse leaves them empty;
    // without azzera they keep their earlier values.
    QString s = Maiuscolo(testo);
    const QString& prefisso = impostazioni().PrefissoRiferimentoDdt;
    if (!prefisso.isEmpty())
        s = SostituisciTutto(s, Maiuscolo(prefisso), u"DDT N."_s);
    if (azzera) {
        numero.clear();
        data.clear();
    }
    s = TogliDoppiSpazi(s);
    const QString inizio = s.left(6);
    if (inizio != u"DDT N."_s && inizio != u"DOC N."_s)
        return false;
    const QString resto = TogliSpazi(s.mid(6));
    // The number ends at " DEL " (5 characters, skipped together with the separator), or failing
    // that at the first space (1 character). The date is whatever follows the separator.
    qsizetype separatore = resto.indexOf(u" DEL "_s);
    qsizetype lunghezza = 5;
    if (separatore < 0) {
        separatore = resto.indexOf(u' ');
        lunghezza = 1;
    }
    if (separatore < 0)
        return false;
    numero = TogliSpazi(resto.left(separatore));
    if (soloCifre)
        numero = TogliZeriIniziali(SoloCifre(numero));
    data = TogliSpazi(resto.mid(separatore + lunghezza));
    return true;
}

QString ScegliTestoProgramma(const QString& testoTipo4, const QString& testo)
{
    Q_UNUSED(testoTipo4);
    return testo;
}

QString NomeModuloMagazzino()
{
    return u"Magazzino"_s;
}

// Titles, labels and tags

QString NomeProgramma()
{
    return u"Varidiro"_s;
}

QString VersioneProgramma()
{
    return u"2"_s;
}

QString TitoloStampa(const QString& testo)
{
    return NomeProgramma() + VersioneProgramma() + u" - Stampa "_s + testo;
}

// Adds the prefix only once: a title that already contains the prefix anywhere comes back
// unchanged, so repeated calls do not stack it.
QString AggiungiPrefissoTitolo(const QString& titolo)
{
    const QString& prefisso = statoRoutineVarie().PrefissoTitoli;
    if (prefisso.isEmpty() || titolo.contains(prefisso))
        return titolo;
    return prefisso + titolo;
}

// Removes every occurrence of the prefix, not only a leading one.
QString TogliPrefissoTitolo(const QString& titolo)
{
    const QString& prefisso = statoRoutineVarie().PrefissoTitoli;
    if (prefisso.isEmpty())
        return titolo;
    return QString(titolo).remove(prefisso);
}

QString PiedeStampa()
{
    const QString sito = impostazioni().sitoAssistenza.trimmed();
    return u"Stampato con "_s + NomeProgramma() + (sito.isEmpty() ? QString() : u" - "_s + sito);
}

namespace {

// In 64 bits: the counter file may hold the smallest integer.
qint64 ultimoNumProgrPN()
{
    // NumProgrPN holds the next number, so the last one given out is one less: 1000 gives 999.
    return qint64(statoRoutineVarie().NumProgrPN) - 1;
}

}  // namespace

QString EtichettaRegistrazionePN(int n)
{
    // For example, n = 5 with NumProgrPN at 1000 gives " {PN=5-999}".
    return u" {PN="_s + QString::number(n) + u'-' + QString::number(ultimoNumProgrPN()) + u'}';
}

QString EtichettaUltimaRegPN()
{
    return u" {PN="_s + QString::number(ultimoNumProgrPN()) + u'}';
}

// No notice is shown when the setting is off or nothing has been saved since primo. A single
// registration gets the singular text, and a range gets "dal … al …". The result is true exactly
// when a notice was shown.
bool MessaggioRegistrazioniPN(int primo)
{
    const qint64 ultimo = ultimoNumProgrPN();
    if (!impostazioni().VisProgressivoOk || ultimo < primo)
        return false;
    if (ultimo == primo)
        MessaggioTrPiu(u"Registrazione di Prima Nota effettuata "_s, QString::number(primo));
    else
        MessaggioTrPiu(u"Registrazioni di Prima Nota effettuate dal "_s,
                       QString::number(primo) + u" al "_s + QString::number(ultimo));
    return true;
}

bool ConfermaInvioMail(const QString& domanda)
{
    // Only the first call can ask the question; it sets MailConfermataOk, and later calls return
    // MailConfermaAutoOk without asking. When the auto flag is set, the first call also returns
    // true without asking. An empty question falls back to the default text.
    StatoRoutineVarie& s = statoRoutineVarie();
    if (s.MailConfermataOk)
        return s.MailConfermaAutoOk;
    s.MailConfermataOk = true;
    if (s.MailConfermaAutoOk)
        return true;
    return DomandaTr(domanda.isEmpty() ? u"La mail è stata inviata con successo?"_s : domanda);
}

// Colours, widths, styles and pictures

quint32 ColoreSuccessivo()
{
    // The index advances before it is read, so from the starting 0 the first colour returned is
    // rgb(0, 255, 0). The negative check covers an index left negative elsewhere, since % keeps
    // the sign: −5 becomes −4, which is then set to 0.
    int& indice = statoRoutineVarie().IndiceColore;
    indice = (indice + 1) % int(cicloColori.size());
    if (indice < 0)
        indice = 0;
    return cicloColori[indice];
}

quint32 ColoreImporto(const QString& testo)
{
    // Blank text gives 0, negative amounts give red, and zero or positive amounts give rgb(0, 128,
    // 0).
    if (TogliSpazi(testo).isEmpty())
        return 0;
    return TestoInNumero(testo, 30) < 0 ? rgb(255, 0, 0) : rgb(0, 128, 0);
}

void ColoriGradienteDefault()
{
    Impostazioni& imp = impostazioni();
    // Compared as the signed number the settings file holds.
    if (imp.ColoriFinestreOk && static_cast<qint32>(imp.ColoreChiaro) > 10)
        return;
    imp.ColoreChiaro = 15793151;
    imp.ColoreScuro = 4227327;
}

void IniziaLarghezzeColonne(int totale)
{
    // The 2 counted from the start reduces the rest before any column is added.
    StatoRoutineVarie& s = statoRoutineVarie();
    s.larghezzaTotale = totale;
    s.larghezzaUsata = 2;
}

int LarghezzaColonnaQuota(double frazione)
{
    StatoRoutineVarie& s = statoRoutineVarie();
    // Each quota adds its share plus 1 to the used total. For example, with totale 100, quotas 0.3
    // and 0.2 give 30 (used 33) and 20 (used 54), leaving a rest of 46. nearbyint rounds halves to
    // even under the default mode, so 25 * 0.5 gives 12.
    const int quota = int(std::nearbyint(s.larghezzaTotale * frazione));
    s.larghezzaUsata += quota + 1;
    return quota;
}

int LarghezzaColonnaResto()
{
    const StatoRoutineVarie& s = statoRoutineVarie();
    return s.larghezzaTotale - s.larghezzaUsata;
}

int StileFontIntero(const FontStyle& stile)
{
    // Bold is 1, italic 2, underline 4 and strike-out 8, so bold with underline is 5.
    return (stile.bold ? 1 : 0) | (stile.italic ? 2 : 0) | (stile.underline ? 4 : 0) |
           (stile.strikeOut ? 8 : 0);
}

FontStyle StileFontDaIntero(int n)
{
    // Values outside 1..15, including 0, give the plain style; 5 gives bold with underline.
    if (n < 1 || n > 15)
        return {};
    return FontStyle{(n & 1) != 0, (n & 2) != 0, (n & 4) != 0, (n & 8) != 0};
}

QRect AdattaImmagineRettangolo(int larghezzaImmagine, int altezzaImmagine, bool centraOrizzontale,
                               bool centraVerticale, const QRect& rettangolo)
{
    // With neither kind of centring the image is stretched to the whole rectangle. Otherwise it is
    // scaled by the smaller ratio, so it fits entirely. For example, a 200×100 rectangle and a
    // 400×100 image give ratios 0.5 and 1, so the image is drawn 200×50 and, centred vertically,
    // moves down 25. An axis that is not centred stays at the rectangle's edge.
    if (!centraOrizzontale && !centraVerticale)
        return rettangolo;
    const int w = rettangolo.width();
    const int h = rettangolo.height();
    const double scalaOrizzontale = DividiReali(w, larghezzaImmagine);
    const double scalaVerticale = DividiReali(h, altezzaImmagine);
    int larghezza = 0;
    int altezza = 0;
    if (scalaVerticale >= scalaOrizzontale) {
        larghezza = w;
        altezza = int(std::trunc(altezzaImmagine * scalaOrizzontale));
    } else {
        altezza = h;
        larghezza = int(std::trunc(larghezzaImmagine * scalaVerticale));
    }
    int sinistra = rettangolo.left();
    int alto = rettangolo.top();
    if (centraOrizzontale)
        sinistra += (w - larghezza) / 2;
    if (centraVerticale)
        alto += (h - altezza) / 2;
    return QRect(sinistra, alto, larghezza, altezza);
}

QString CodiceSimbologiaBarcode(int tipo)
{
    static const std::array<QString, 12> codici = {u"71"_s, u"57"_s, u"20"_s, u"9"_s,
                                                   u"23"_s, u"24"_s, u"25"_s, u"32"_s,
                                                   u"55"_s, u"56"_s, u"60"_s, u"84"_s};
    // Types 1 to 12 index the table as tipo − 1, and any other type gives "58". NomeTipoBarcode
    // uses the same indexing, and for the same out-of-range types it gives the QR-Code name, so
    // the two tables have to stay in the same order.
    if (tipo < 1 || tipo > 12)
        return u"58"_s;
    return codici[tipo - 1];
}

QString NomeTipoBarcode(int tipo)
{
    static const std::array<QString, 12> nomi = {u"Data Matrix (ECC200)"_s,
                                                 u"Maxicode - UPS"_s,
                                                 u"Code 128 - GS1-128 - UCC/EAN-128"_s,
                                                 u"Code 39 - Alpha39 - Codice esteso 3 di 9"_s,
                                                 u"Codice 16K - Code 16K"_s,
                                                 u"Codice 49 - Code 49"_s,
                                                 u"Codice 93 - Code 93"_s,
                                                 u"Telepen Alpha"_s,
                                                 u"PDF417 - Codici stacked"_s,
                                                 u"PDF417 compatto"_s,
                                                 u"Codice 128 (sottoinsieme B)"_s,
                                                 u"MicroPDF417 - PDF"_s};
    if (tipo < 1 || tipo > 12)
        return u"QR-Code - Quick Response code"_s;
    return nomi[tipo - 1];
}

QString CarattereSeparatore(int n)
{
    static const std::array<QString, 10> separatori = {u","_s, u"\t"_s, u";"_s, u":"_s, u" "_s,
                                                       u"$"_s, u"#"_s,  u"@"_s, u"|"_s, u"*"_s};
    // The numbering is 1-based, so 2 gives a tab; anything outside 1..10 gives an empty string.
    if (n < 1 || n > 10)
        return {};
    return separatori[n - 1];
}

// Other

bool RinunciaOrdinamento(int conteggio)
{
    // Below 1500 items no question is asked and the sort goes ahead.
    if (conteggio < 1500)
        return false;
    return !DomandaTr(u"L'ordinamento può richiedere alcuni minuti. Continuo ?"_s);
}

void TracciaInattiva(const QString& testo)
{
    Q_UNUSED(testo);
}

void NessunaOperazione() {}

bool ProgrammaTipo4()
{
    return ProgrammaTipo == 4;
}

bool ProgrammaTipo5()
{
    return ProgrammaTipo == 5;
}

bool programmaTipi123()
{
    return ProgrammaTipo >= 1 && ProgrammaTipo <= 3;
}

bool programmaTipi1234()
{
    return ProgrammaTipo >= 1 && ProgrammaTipo <= 4;
}

void ImpostaListaDefaultUltima()
{
    StatoRoutineVarie& s = statoRoutineVarie();
    // An empty list is filled according to TipoListaUltima. Types 0 and 1 share one layout, and
    // values above 5 leave the list empty. The type is then capped at 1, so later calls keep
    // whatever list is already set.
    if (s.ListaQuattroUltima.isEmpty()) {
        switch (s.TipoListaUltima) {
            case 0:
            case 1:
                s.ListaQuattroUltima = u"1|2|3|4|"_s;
                break;
            case 2:
                s.ListaQuattroUltima = u"1|0|2|3|"_s;
                break;
            case 3:
                s.ListaQuattroUltima = u"1|0|2|0|"_s;
                break;
            case 4:
                s.ListaQuattroUltima = u"1|0|0|0|"_s;
                break;
            case 5:
                s.ListaQuattroUltima = u"0|1|0|0|"_s;
                break;
            default:
                break;
        }
    }
    if (s.TipoListaUltima > 1)
        s.TipoListaUltima = 1;
}

namespace {

QString etichettaPec(int indice, const QString& altrimenti)
{
    // Only send method 3 uses the account's fourth text as the label.
    constexpr int smtpDiretto = 3;
    const AccountPosta& a = ultima().AccountEmail[indice];
    return a.sendMethod == smtpDiretto ? a.texts[3] : altrimenti;
}

}  // namespace

QString EtichettaPec1()
{
    return etichettaPec(1, u"pec"_s);
}
QString EtichettaPec2()
{
    return etichettaPec(2, u"pec 2"_s);
}

}  // namespace base
