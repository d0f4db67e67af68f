/*
 * Maps the numeric document types (1..7 and 30) to their codes, letters, table indices, lock slots
 * and file names through one constant table, and builds the names and number texts that documents
 * show. Each lookup goes through cercaTipo; for an unknown type the TipoDocErrato family logs a
 * warning and returns a fallback value. Series numbers are clamped to 0..11 by serieValida. The
 * current series lives in the store's state, while series counts, default series and series names
 * come from base::ultima() and base::impostazioni(). Display names use a configured name when
 * there is one and a built-in Italian text otherwise.
 */
#include "docstore/tipi_documento.h"

#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "docstore/stato_documenti.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// One entry per type: code, letter, series table index (0..6), first lock slot, system file stem
// (nullptr for none) and result-file prefix.
struct TipoDoc {
    int tipo;
    const char16_t* sigla;
    char16_t lettera;
    int indice;
    int baseBlocco;
    const char16_t* fileSys;  // nullptr: none
    const char16_t* prefissoRis;
};

// Type 30 shares its code, index, lock base and result prefix with type 1, but has its own letter
// and no system file, so NomeFileSysDoc logs it as a wrong type.
constexpr std::array<TipoDoc, 8> tipi{{
    {1, u"FT", u'F', 2, 103, u"SysFat", u"RisFat"},
    {2, u"DT", u'D', 1, 155, u"SysDdt", u"RisDdT"},
    {3, u"OC", u'O', 6, 205, u"SysOrCl", u"RisOrC"},
    {4, u"PR", u'P', 0, 180, u"SysPre", u"RisPre"},
    {5, u"FF", u'U', 3, 230, u"SysFatFo", u"RisDoF"},
    {6, u"DF", u'Q', 4, 255, u"SysDdtFo", u"RisDFo"},
    {7, u"OF", u'R', 5, 280, u"SysOrFo", u"RisOrF"},
    {30, u"FT", u'V', 2, 103, nullptr, u"RisFat"},
}};

// Linear search over the eight entries; nullptr for any other type, which each caller here turns
// into a logged fallback.
const TipoDoc* cercaTipo(int tipo)
{
    for (const TipoDoc& t : tipi) {
        if (t.tipo == tipo)
            return &t;
    }
    return nullptr;
}

QString testo(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The sigla tells the variants apart: empty for int, "2" for char, "3" for string. For example,
// type 9 with n=0 gives "Attenzione! Il tipo documento non corrisponde (T=9 n=0)".
QString attenzione(const QString& sigla, int tipo, const QString& valore)
{
    return u"Attenzione! Il tipo documento non corrisponde (T"_s + sigla + u'=' +
           QString::number(tipo) + u' ' + valore + u')';
}

// A name that StringaVuota reports as empty counts as unset, and the built-in text is used
// instead.
QString configurato(const QString& nome, const QString& predefinito)
{
    return base::StringaVuota(nome) ? predefinito : nome;
}

// Sales names come from the system settings and purchase names from the store's own settings.
QString nomeFattureCfg(bool vendita)
{
    return vendita ? base::impostazioni().NomeConfigFatture
                   : stato().impostazioni.NomeCfgFattureAcq;
}

QString nomeDdtCfg(bool vendita)
{
    return vendita ? base::impostazioni().NomeConfigDdt : stato().impostazioni.NomeCfgDdtAcq;
}

QString nomeOrdiniCfg(bool vendita)
{
    return vendita ? base::impostazioni().NomeConfigOrdini : stato().impostazioni.NomeCfgOrdiniAcq;
}

// Series numbers are 0..11; for example, 15 becomes 11 and -1 becomes 0.
int serieValida(int n)
{
    return std::clamp(n, 0, 11);
}

}  // namespace

// Returns n unchanged after logging, so a lookup can return its fallback in the same expression.
int TipoDocErrato(int tipo, int n)
{
    base::ScriviDebugMess(attenzione(QString(), tipo, u"n="_s + QString::number(n)));
    return n;
}

QChar TipoDocErratoCar(int tipo, QChar c)
{
    base::ScriviDebugMess(attenzione(u"2"_s, tipo, u"c="_s + c));
    return c;
}

QString TipoDocErratoStr(int tipo, const QString& s)
{
    base::ScriviDebugMess(attenzione(u"3"_s, tipo, u"s="_s + s));
    return s;
}

QString SiglaTipoDoc(int tipo)
{
    const TipoDoc* t = cercaTipo(tipo);
    return t ? testo(t->sigla) : TipoDocErratoStr(tipo, u"PR"_s);
}

QString PrefissoTipoDoc(int tipo)
{
    return SiglaTipoDoc(tipo) + u'_';
}

QChar LetteraTipoDoc(int tipo)
{
    const TipoDoc* t = cercaTipo(tipo);
    return t ? QChar(t->lettera) : TipoDocErratoCar(tipo, u'P');
}

int IndiceTipoDoc(int tipo)
{
    const TipoDoc* t = cercaTipo(tipo);
    return t ? t->indice : TipoDocErrato(tipo, 0);
}

int BaseBloccoDoc(int tipo)
{
    const TipoDoc* t = cercaTipo(tipo);
    return t ? t->baseBlocco : TipoDocErrato(tipo, 180);
}

int NumBloccoDoc(int tipo, int serie, int anno)
{
    // Each series has two slots, and the year's parity chooses between them; the double modulo
    // keeps the parity at 0 or 1 even for a negative year. For example, type 1, series 2, year
    // 2023 gives 103 + 4 + 1 = 108.
    return BaseBloccoDoc(tipo) + 2 * serieValida(serie) + ((anno % 2) + 2) % 2;
}

QString NomeFileSysDoc(int tipo, int serie)
{
    const TipoDoc* t = cercaTipo(tipo);
    // The series letter is always appended ("A" for series 0, "B" for 1), so series 0 and each of
    // 1..11 get their own file.
    const QString nome = t && t->fileSys ? testo(t->fileSys) : TipoDocErratoStr(tipo, u"SysPre"_s);
    return base::UnisciPercorso(base::cartelle().CartellaParametri,
                                nome + LetteraSerie(serie) + u".dat"_s);
}

QString PrefissoRisDoc(int tipo)
{
    const TipoDoc* t = cercaTipo(tipo);
    return t ? testo(t->prefissoRis) : TipoDocErratoStr(tipo, u"RisPre"_s);
}

QString NomeFileEmailDoc(int tipo, int serie)
{
    // Unlike the system file, the e-mail file has no letter for series 0 or for a type with a
    // single series.
    return base::NomeFileSysUtente(
        PrefissoRisDoc(tipo) + u"DatiEmail"_s + LetteraSerieFile(tipo, serie), u".dat"_s);
}

bool DocAcquisto(int tipo)
{
    return tipo >= 5 && tipo <= 7;
}

bool DocVendita(int tipo)
{
    return (tipo >= 1 && tipo <= 4) || tipo == 30;
}

bool DocConDestMerce(int tipo)
{
    return (tipo >= 1 && tipo <= 4) || tipo == 6 || tipo == 7;
}

// The range check comes first, so test() is never reached with a position outside the bitset,
// where std::bitset would throw.
bool TipoDocInSet(int tipo, const std::bitset<256>& insieme)
{
    return tipo >= 0 && tipo <= 255 && insieme.test(std::size_t(tipo));
}

QString SiglaTipoEsportazione(int tipo, const Rec_TestFatt2v& t)
{
    // Credit notes take "N" before the title is looked at. Otherwise the first keyword found in
    // the document name (all spaces removed, upper-cased) chooses the code, so "Ricevuta fiscale"
    // matches RICEVUTAFISCALE. With no keyword, sub-kinds 2 and 10 give "I" and any other "F".
    // Unknown types give an empty text.
    switch (tipo) {
        case 1:
        case 5: {
            if (t.NotaCreditoOk)
                return u"N"_s;
            const QString titolo = base::TogliTuttiSpazi(t.NomeDoc).toUpper();
            const std::array<std::pair<const char16_t*, const char16_t*>, 4> parole{{
                {u"PARCELLA", u"P"},
                {u"RICEVUTAFISCALE", u"R"},
                {u"AUTOFATTURA", u"M"},
                {u"ADDEBITO", u"O"},
            }};
            for (const auto& [parola, sigla] : parole) {
                if (titolo.contains(testo(parola)))
                    return testo(sigla);
            }
            return t.TipoDocForn2 == 2 || t.TipoDocForn2 == 10 ? u"I"_s : u"F"_s;
        }
        case 2:
            return u"D"_s;
        case 3:
            return u"C"_s;
        case 4:
            return u"Q"_s;
        case 6:
            return u"H"_s;
        case 7:
            return u"E"_s;
        case 30:
            return u"B"_s;
        default:
            return {};
    }
}

QString SiglaEdiTipoDoc(int tipo)
{
    // Only single-digit types get their number: type 7 gives "ED7", and type 30 gives "EDX".
    return tipo >= 0 && tipo <= 9 ? u"ED"_s + QString::number(tipo) : u"EDX"_s;
}

int NumSerieDoc(int tipo)
{
    // The configured count is forced into 1..12, which matches series numbers 0..11.
    return std::clamp(base::ultima().NumeriSerieTipo[std::size_t(IndiceTipoDoc(tipo))], 1, 12);
}

int SerieDoc(int tipo)
{
    // The stored value is read through the clamp, so the result is always in 0..11.
    return serieValida(stato().SerieTipo[std::size_t(IndiceTipoDoc(tipo))]);
}

int ImpostaSerieDoc(int tipo, int n)
{
    const int indice = IndiceTipoDoc(tipo);
    stato().SerieTipo[std::size_t(indice)] = serieValida(n);
    return indice;
}

int SerieDefaultDoc(int tipo)
{
    // With a single series the default is series 0, whatever the table holds.
    if (NumSerieDoc(tipo) < 2)
        return 0;
    return serieValida(base::ultima().SerieDefaultTipo[std::size_t(IndiceTipoDoc(tipo))]);
}

bool SerieUnica(int tipo)
{
    return NumSerieDoc(tipo) < 2;
}

int MaxSerieDoc(int tipo)
{
    // The highest series number; for example, 3 series give 2.
    return NumSerieDoc(tipo) - 1;
}

QString LetteraSerie(int n)
{
    // Series n is the letter n places after "A", so 1 gives "B" and 11 gives "L"; 0 and
    // out-of-range values give "A".
    return n >= 1 && n <= 11 ? QString(QChar(u'A' + n)) : u"A"_s;
}

QString LetteraSerieFile(int tipo, int serie)
{
    // Series 0 and single-series types get no letter, so they share the same file name.
    if (SerieUnica(tipo) || serie == 0)
        return {};
    return LetteraSerie(serie);
}

QString SuffissoSerieDoc(int serie)
{
    return serie >= 1 && serie <= 11 ? u'/' + LetteraSerie(serie) : QString();
}

QString NomeSerie(int tipo, int n)
{
    // Out of range: the fixed name "Bollettario A" is returned without any lookup, since n indexes
    // the settings row.
    if (n < 0 || n > 11)
        return u"Bollettario A"_s;
    const QString nome =
        base::impostazioni().NomiSerieTipo[std::size_t(IndiceTipoDoc(tipo))][std::size_t(n)];
    return configurato(nome, u"Bollettario "_s + LetteraSerie(n));
}

QString NomeFattura(bool vendita)
{
    return configurato(nomeFattureCfg(vendita), u"Fattura"_s);
}

QString NomeFatture(bool vendita)
{
    return configurato(nomeFattureCfg(vendita), u"Fatture"_s);
}

QString NomeFatturaDef(const QString& predefinito, bool vendita)
{
    return configurato(nomeFattureCfg(vendita), predefinito);
}

QString NomeDdt(bool vendita)
{
    return configurato(nomeDdtCfg(vendita), u"DdT"_s);
}

QString NomeDdtPlur(bool vendita)
{
    return NomeDdt(vendita);
}

QString NomeDdtDef(const QString& predefinito, bool vendita)
{
    return configurato(nomeDdtCfg(vendita), predefinito);
}

QString NomeOrdine(bool vendita)
{
    return configurato(nomeOrdiniCfg(vendita), u"Ordine"_s);
}

QString NomeOrdini(bool vendita)
{
    return configurato(nomeOrdiniCfg(vendita), u"Ordini"_s);
}

QString NomeOrdiniArchivio(bool vendita)
{
    const QString cfg = nomeOrdiniCfg(vendita);
    if (!base::StringaVuota(cfg))
        return cfg;
    // With no configured name, the text is "Ordini " followed by the clients' or the suppliers'
    // element name.
    return u"Ordini "_s +
           (vendita ? archive::NomeElementiClienti() : archive::NomeElementiFornitori());
}

QString NomePreventivo()
{
    return configurato(base::impostazioni().NomeConfigPreventivi, u"Preventivo"_s);
}

QString NomePreventivi()
{
    return configurato(base::impostazioni().NomeConfigPreventivi, u"Preventivi"_s);
}

QString NomeColli(const QString& NomeCfgColli)
{
    return configurato(NomeCfgColli, u"Colli"_s);
}

QString NomeTipoDocPlur(int tipo)
{
    // Each sales type shares a case with its purchase counterpart, and the type chooses the side.
    // Type 30 has no case here and takes the logged fallback.
    switch (tipo) {
        case 1:
        case 5:
            return NomeFatture(tipo == 1);
        case 2:
        case 6:
            return NomeDdtPlur(tipo == 2);
        case 3:
        case 7:
            return NomeOrdini(tipo == 3);
        case 4:
            return NomePreventivi();
        default:
            return TipoDocErratoStr(tipo, u"Preventivi"_s);
    }
}

QString NomeTipoDocBreve(int tipo)
{
    return NomeTipoDocPlur(tipo).left(12);
}

QString NomeArchivioTipoDoc(int tipo)
{
    // Type 30 is named like the sales invoice archive; type 7 shares the orders case with type 3
    // and takes the purchase side.
    switch (tipo) {
        case 1:
        case 30:
            return NomeFatturaDef(u"Fatture Emesse"_s, true);
        case 2:
            return NomeDdtDef(u"DdT di Vendita"_s, true);
        case 3:
        case 7:
            return NomeOrdiniArchivio(tipo == 3);
        case 4:
            return NomePreventivi();
        case 5:
            return NomeFatturaDef(u"Fatture di Acquisto"_s, false);
        case 6:
            return NomeDdtDef(u"DdT di Acquisto"_s, false);
        default:
            return TipoDocErratoStr(tipo, u"Preventivi"_s);
    }
}

QString NomeArchivioTipoDocEst(int tipo, int TipoDocForn2)
{
    QString nome = NomeArchivioTipoDoc(tipo);
    // Only invoice types get a suffix: sub-kinds 3 and 11 are "Immediata" and any other value is
    // "Differita".
    if (tipo == 1 || tipo == 5)
        nome += TipoDocForn2 == 3 || TipoDocForn2 == 11 ? u" Immediata"_s : u" Differita"_s;
    return nome;
}

QString NomeTipoDoc(int tipo, int sottoTipo)
{
    QString nome;
    switch (tipo) {
        case 1:
        case 30:
            nome = NomeFattura(true);
            break;
        case 2:
        case 6:
            nome = NomeDdt(tipo == 2);
            break;
        case 3:
        case 7:
            nome = NomeOrdine(tipo == 3);
            break;
        case 4:
            nome = NomePreventivo();
            break;
        case 5:
            // Purchase invoices are named by their sub-kind; 0 and 1 give fixed texts that the
            // settings do not change.
            switch (sottoTipo) {
                case 0:
                    nome = u"Ordine"_s;
                    break;
                case 1:
                    nome = u"Ddt acquisto"_s;
                    break;
                case 2:
                case 10:
                    nome = NomeFatturaDef(u"Fattura Differita"_s, false);
                    break;
                case 3:
                case 11:
                    nome = NomeFatturaDef(u"Fattura Immediata"_s, false);
                    break;
                default:
                    nome = NomeFattura(false);
                    break;
            }
            break;
        default:
            nome = TipoDocErratoStr(tipo, u"Doc. di Acquisto"_s);
            break;
    }
    // A final guard that keeps the name from being empty.
    return nome.isEmpty() ? u"Documento"_s : nome;
}

QString NomeArchivioStorico(int tipo, int TipoArchivioStorico)
{
    // Plain "Archivio Storico" when the setting is 0, the type is not positive, or type 30 comes
    // with any setting but 1. Setting 1 splits by sales and purchases, and any other setting names
    // the type's archive.
    if (TipoArchivioStorico == 0 || tipo < 1 || (tipo == 30 && TipoArchivioStorico != 1))
        return u"Archivio Storico"_s;
    if (TipoArchivioStorico == 1)
        return DocVendita(tipo) ? u"Archivio Storico Vendite"_s : u"Archivio Storico Acquisti"_s;
    return u"Archivio Storico "_s + NomeArchivioTipoDoc(tipo);
}

QString TestoNumero2(int n)
{
    // Zero gives an empty text; 7 gives "07", while 12 and negative numbers are printed as they
    // are.
    if (n == 0)
        return {};
    const QString cifre = QString::number(n);
    return n > 0 && n < 10 ? u'0' + cifre : cifre;
}

QString TestoNumFattura(const Rec_TestFatt2v& t, bool NumerazioneAlfaOk)
{
    return NumerazioneAlfaOk ? t.ALFN_FATT2 : TestoNumero2(t.NUM_FATT);
}

QString CifreNumeroDoc(const QString& testo)
{
    // Skips to the first digit (QChar::isDigit) and then drops leading zeros. The run ends at the
    // first character that is not an ASCII digit. For example, "FT-000123/B" gives "123", while
    // "ABC" and "000" give an empty text.
    qsizetype i = 0;
    while (i < testo.size() && !testo[i].isDigit())
        ++i;
    while (i < testo.size() && testo[i] == u'0')
        ++i;
    qsizetype fine = i;
    while (fine < testo.size() && testo[fine].isDigit() && testo[fine].unicode() < 128)
        ++fine;
    const QString cifre = testo.sliced(i, fine - i);
    // Keeps the last nine digits, so a run of 12 digits loses its first three.
    return cifre.right(9);
}

void NumeroDaAlfanumerico(Rec_TestFatt2v& t)
{
    // toInt of an empty text is 0, so a number with no digits falls back to the position NumDoc.
    const int n = CifreNumeroDoc(t.ALFN_FATT2).toInt();
    t.NUM_FATT = n != 0 ? n : t.NumDoc;
}

QString TestoNumDoc(const Rec_TestFatt2v& t, int serie, bool NumerazioneAlfaOk)
{
    const QString numero = TestoNumFattura(t, NumerazioneAlfaOk);
    const QString lettera = serie >= 1 && serie <= 11 ? LetteraSerie(serie) : QString();
    QString parentesi;
    // The position appears in brackets only when it differs from the number; a series letter on
    // its own still gets brackets. For example, NUM_FATT 5, NumDoc 7, series 2 gives "05 [C7]".
    if (t.NumDoc > 0 && t.NumDoc != t.NUM_FATT)
        parentesi = u'[' + lettera + QString::number(t.NumDoc) + u']';
    else if (!lettera.isEmpty())
        parentesi = u'[' + lettera + u']';
    QString risultato;
    // Up to 44 characters the parts are joined with a space, at 45 without it, and a longer total
    // drops the bracket part. trimmed removes the space left behind when the bracket part is
    // empty.
    if (numero.size() + parentesi.size() <= 44)
        risultato = numero + u' ' + parentesi;
    else if (numero.size() + parentesi.size() <= 45)
        risultato = numero + parentesi;
    else
        risultato = numero;
    return risultato.trimmed();
}

QString RifDocBreve(const QString& tipo, const QString& numero, const QString& data, int serie)
{
    // A single digit 1..9 gets a leading zero; for example, type "Fattura", number "5", series 1
    // gives "F.05/B di " followed by the date and a space.
    const QString n =
        numero.size() == 1 && numero[0] >= u'1' && numero[0] <= u'9' ? u'0' + numero : numero;
    return tipo.left(1) + u'.' + n + SuffissoSerieDoc(serie) + u" di "_s + data + u' ';
}

QString DescrDocCorrente(int tipo, int anno, int posizione, int serie)
{
    // The series letter is always present here, with "A" for series 0.
    return u"->"_s + SiglaTipoDoc(tipo) + base::DueCifreFinali(anno) + QString::number(posizione) +
           LetteraSerie(serie);
}

QString SiglaDocLog(int tipo, int anno, int posizione, int serie)
{
    // "V" for sales types and "A" for all others, including unknown types.
    return u" ("_s + (DocVendita(tipo) ? u'V' : u'A') + QString::number(posizione) +
           LetteraSerie(serie) + base::DueCifreFinali(anno) + u')';
}

bool LegamePrimaNota(bool LegamePrimaNotaOk, int tipo)
{
    return LegamePrimaNotaOk && tipo > 0;
}

QString RifDocPrimaNota(bool LegamePrimaNotaOk, int tipo, int anno, int posizione, int serie,
                        bool incasso)
{
    // Only types 1, 2, 5 and 6 carry a cash-book reference, while LegamePrimaNota accepts any
    // positive type.
    if (!LegamePrimaNotaOk || !(tipo == 1 || tipo == 2 || tipo == 5 || tipo == 6))
        return {};
    return SiglaDocLog(tipo, anno, posizione, serie) + (incasso ? u'P' : u'E');
}

QString TitoloPeriodoDoc(const QString& NomeDoc, int anno, int serie, const QString& da,
                         const QString& a, int periodo)
{
    static const std::array<const char16_t*, 5> trimestri{
        u"I Trimestre", u"II Trimestre", u"III Trimestre", u"IV Trimestre", u"Intero Anno"};
    QString periodoTesto;
    // Values 1..12 name a month, 13..16 the quarters and 17 the whole year; any other value gives
    // the "da ... a ..." range text.
    if (periodo >= 1 && periodo <= 12)
        periodoTesto = base::NomeMese(periodo);
    else if (periodo >= 13 && periodo <= 17)
        periodoTesto = testo(trimestri[std::size_t(periodo - 13)]);
    else
        periodoTesto = u"da "_s + da + u" a "_s + a;
    return base::SoloCaratteriNome(base::impostazioni().PrefissoPdf + u' ' + NomeDoc + u' ' +
                                   QString::number(anno) + u' ' + LetteraSerie(serie) + u"   "_s +
                                   periodoTesto);
}

QString ProgressivoInvioDoc(int anno, int serie, const Rec_TestFatt2v& t, int scarto)
{
    // The high part is the year modulo 59, times a million. When scarto is 2 or more, the year is
    // shifted by 36 - scarto first, and the double modulo keeps the result in 0..58.
    const std::int64_t base = scarto < 2
                                  ? std::int64_t(anno % 59) * 1000000
                                  : std::int64_t(((anno - scarto + 36) % 59 + 59) % 59) * 1000000;
    // From 2019 on, the series (mod 12) is spaced by 83330 and NumDoc is added; for earlier years,
    // the series (mod 20) is spaced by 50000 and NUM_FATT is added.
    std::int64_t v = anno > 2018 ? base + std::int64_t(serie % 12) * 83330 + t.NumDoc
                                 : base + std::int64_t(serie % 20) * 50000 + t.NUM_FATT;
    v = std::max<std::int64_t>(v, 0);
    static const QString cifre = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    QString risultato;
    // Only five base-36 digits are written, least significant first, so values of 36^5 = 60466176
    // or more lose their high part. For example, v = 37 gives "11000".
    for (int i = 0; i < 5; ++i) {
        risultato += cifre[qsizetype(v % 36)];
        v /= 36;
    }
    return risultato;
}

QString CodiceInvioDoc(const QString& testo, int anno, int serie, const Rec_TestFatt2v& t)
{
    const QString progressivo = ProgressivoInvioDoc(anno, serie, t, 0);
    // Check characters are made of letters and digits only; a name's blanks, signs and
    // small letters would give "*", which no transmission code may hold.
    QString s = testo.trimmed().toUpper();
    s.removeIf([](QChar c) { return !((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')); });
    // When nothing is left after filtering, the code is the progressive alone.
    if (s.isEmpty())
        return progressivo;
    // The text is doubled until it has at least 10 characters, so none of the three slices (0-3,
    // 3-7, 7 onward) is empty. For example, "AB" becomes 16 characters.
    while (s.size() <= 9)
        s += s;
    return base::CarattereControllo(s.mid(0, 3)) + base::CarattereControllo(s.mid(3, 4)) +
           base::CarattereControllo(s.mid(7, 30)) + progressivo;
}

}  // namespace docstore
