/*
 * Reads and writes single fields of a record text, a byte string in which each field sits at a
 * fixed 1-based start and length taken from the archive's field table. Every accessor goes through
 * campo(), which rejects a null archive or a position outside 1..min(Arita, 240), and then through
 * vistaGrezzo(), which slices the bytes. Trimmed readers strip bytes below 33 before decoding
 * Windows-1252. Number-based variants first turn a standard field number into a position with
 * PosizioneCampo. Writers pad the text with blanks so the field always fits, and the two list
 * walks stop after MaxPassiLista steps.
 */
#include "archive/campi.h"

#include "archive/elementi.h"
#include "base/date.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"

using namespace Qt::StringLiterals;

namespace archive {

namespace {

const INF_CAMPI* campo(const RecArchivio* arc, int pos)
{
    if (!arc || !PosizioneValida(pos, qMin(arc->Arita, MaxCampiArchivio)))
        return nullptr;
    return &arc->DatiCampi[std::size_t(pos)];
}

/// The bytes from InizioCampo for LunghCampo, as far as the text has them.
QByteArrayView vistaGrezzo(const RecArchivio* arc, QByteArrayView testo, int pos)
{
    const INF_CAMPI* c = campo(arc, pos);
    if (!c || c->LunghCampo <= 0)
        return {};
    // A start of 0 or below is read as 1; for example InizioCampo 5 becomes byte index 4.
    const qsizetype inizio = qMax(1, c->InizioCampo) - 1;
    if (inizio >= testo.size())
        return {};
    // A field that runs past the end of the text yields only the bytes present: a 10-byte text
    // with start index 8 and length 5 gives 2 bytes.
    return testo.sliced(inizio, qMin<qsizetype>(c->LunghCampo, testo.size() - inizio));
}

QByteArray grezzo(const RecArchivio* arc, QByteArrayView testo, int pos)
{
    return vistaGrezzo(arc, testo, pos).toByteArray();
}

QByteArrayView vistaRifilata(QByteArrayView grezzi)
{
    qsizetype b = 0;
    qsizetype e = grezzi.size();
    // Trimming works on the bytes before decoding, so only blanks and control bytes (0..32) are
    // removed, while Windows-1252 letters of 128 and above are kept.
    while (b < e && quint8(grezzi[b]) < 33)
        ++b;
    while (e > b && quint8(grezzi[e - 1]) < 33)
        --e;
    return grezzi.sliced(b, e - b);
}

QString rifilato(QByteArrayView grezzi)
{
    return platform::decodeCp1252(vistaRifilata(grezzi));
}

constexpr char16_t minuscolaAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

QString senzaNota(const QString& rifilato)
{
    // A text without "//" comes back unchanged; otherwise only the part before the first "//" is
    // kept and passed through TogliSpazi.
    const qsizetype nota = rifilato.indexOf(u"//"_s);
    return nota < 0 ? rifilato : base::TogliSpazi(rifilato.left(nota));
}

QByteArrayView testoElem(const ELEM* e)
{
    return e ? QByteArrayView(e->STR_ELEM.s) : QByteArrayView();
}

bool valore(const RecArchivio* arc, double& x, QByteArrayView testo, int pos)
{
    // x is cleared first, so a null archive or an invalid position leaves the caller's value at 0
    // as well as returning false.
    x = 0;
    const INF_CAMPI* c = campo(arc, pos);
    if (!c)
        return false;
    return base::TestoInNumeroOk(rifilato(grezzo(arc, testo, pos)), x, c->ARRNM);
}

}  // namespace

QByteArray TestoCampoPos(const RecArchivio* arc, QByteArrayView testo, int pos)
{
    return grezzo(arc, testo, pos);
}

QString TestoCampoPosTrim(const RecArchivio* arc, QByteArrayView testo, int pos)
{
    return rifilato(grezzo(arc, testo, pos));
}

QString TestoCampoPosSenzaNota(const RecArchivio* arc, QByteArrayView testo, int pos)
{
    return senzaNota(TestoCampoPosTrim(arc, testo, pos));
}

QByteArray TestoCampoNum(QByteArrayView testo, const RecArchivio* arc, int numero)
{
    return grezzo(arc, testo, PosizioneCampo(arc, numero));
}

QString TestoCampoNumTrim(QByteArrayView testo, const RecArchivio* arc, int numero)
{
    return TestoCampoPosTrim(arc, testo, PosizioneCampo(arc, numero));
}

QString TestoCampoNumRec(const RecArchivio* arc, const REC_254& rec, int numero)
{
    return TestoCampoNumTrim(rec.s, arc, numero);
}

QString TestoCampoNumSenzaNota(QByteArrayView testo, const RecArchivio* arc, int numero)
{
    return TestoCampoPosSenzaNota(arc, testo, PosizioneCampo(arc, numero));
}

QByteArray TestoCampoPosElemGrezzo(const RecArchivio* arc, const ELEM* e, int pos)
{
    return grezzo(arc, testoElem(e), pos);
}

QByteArray TestoCampoNumElemGrezzo(const RecArchivio* arc, const ELEM* e, int numero)
{
    return grezzo(arc, testoElem(e), PosizioneCampo(arc, numero));
}

QString TestoCampoPosElemTrim(const RecArchivio* arc, const ELEM* e, int pos)
{
    return rifilato(grezzo(arc, testoElem(e), pos));
}

QString TestoCampoNumElemTrim(const RecArchivio* arc, const ELEM* e, int numero)
{
    return TestoCampoPosElemTrim(arc, e, PosizioneCampo(arc, numero));
}

QString TestoCampoElemTrim(const ELEM* e, const RecArchivio* arc, int numero)
{
    return TestoCampoNumElemTrim(arc, e, numero);
}

QString TestoCampoElemDaCodice(const RecArchivio* arc, int codice, int pos)
{
    if (!arc)
        return {};
    return TestoCampoPosElemTrim(arc, CercaElementoCodice(arc->PE, codice), pos);
}

QString CodiceElemento(const RecArchivio* arc, const ELEM* e)
{
    return TestoCampoNumElemTrim(arc, e, 1);
}

bool codiceElementoUguale(const RecArchivio* arc, const ELEM* e, QStringView codice)
{
    // The code is compared on the raw trimmed bytes of field 1, without decoding or copying the
    // element's text.
    const QByteArrayView b = vistaRifilata(vistaGrezzo(arc, testoElem(e), PosizioneCampo(arc, 1)));
    // Windows-1252 gives one UTF-16 unit a byte: texts of other lengths never match.
    if (b.size() != codice.size())
        return false;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char16_t x = char16_t(quint8(b[i]));
        const char16_t y = codice[i].unicode();
        // As soon as either side holds a non-ASCII unit, the comparison falls back to decoding the
        // whole code and a case-insensitive compare, because folding beyond A..Z needs the decoded
        // text.
        if (x >= 0x80 || y >= 0x80)
            return CodiceElemento(arc, e).compare(codice, Qt::CaseInsensitive) == 0;
        // Only A..Z are folded here, so "ab1" matches "AB1".
        if (minuscolaAscii(x) != minuscolaAscii(y))
            return false;
    }
    return true;
}

QString DescrizioneBreveArticolo(const ELEM* e)
{
    const RecArchivio* arc = statoArchivi().ArchArticoli.get();
    // Field 79 is read only when the articles archive maps it; when it is missing or blank, field
    // 3 is used.
    if (EsisteCampo(arc, 79)) {
        const QString breve = TestoCampoNumElemTrim(arc, e, 79);
        if (!breve.isEmpty())
            return breve;
    }
    return TestoCampoNumElemTrim(arc, e, 3);
}

bool ValoreCampoPos(const RecArchivio* arc, double& valoreCampo, QByteArrayView testo, int pos)
{
    return valore(arc, valoreCampo, testo, pos);
}

bool ValoreCampoNum(double& valoreCampo, QByteArrayView testo, const RecArchivio* arc, int numero)
{
    return valore(arc, valoreCampo, testo, PosizioneCampo(arc, numero));
}

bool ValoreCampoPosElem(const RecArchivio* arc, double& valoreCampo, const ELEM* e, int pos)
{
    return valore(arc, valoreCampo, testoElem(e), pos);
}

bool ValoreCampoNumElem(double& valoreCampo, const ELEM* e, const RecArchivio* arc, int numero)
{
    return valore(arc, valoreCampo, testoElem(e), PosizioneCampo(arc, numero));
}

QByteArray AdattaLunghezzaCampo(const QByteArray& valore, int lunghezza)
{
    if (lunghezza <= 0)
        return {};
    // "ABC" fitted to 5 gives "ABC  ", and "ABCDEF" fitted to 4 gives "ABCD".
    if (valore.size() >= lunghezza)
        return valore.left(lunghezza);
    return valore + QByteArray(lunghezza - valore.size(), ' ');
}

void ScriviCampoPos(const RecArchivio* arc, REC_254& rec, const QString& valore, int pos)
{
    const INF_CAMPI* c = campo(arc, pos);
    if (!c || c->LunghCampo <= 0)
        return;
    const qsizetype inizio = qMax(1, c->InizioCampo) - 1;
    const qsizetype fine = inizio + c->LunghCampo;
    // The padding, together with a replacement of exactly LunghCampo bytes, keeps the text's
    // length and every other field's offset unchanged.
    if (rec.s.size() < fine)
        rec.s.append(fine - rec.s.size(), ' ');
    const QByteArray adattato =
        AdattaLunghezzaCampo(platform::encodeCp1252(base::TestoPulito(valore)), c->LunghCampo);
    rec.s.replace(inizio, c->LunghCampo, adattato);
}

void ScriviCampoNum(REC_254& rec, const QString& valore, const RecArchivio* arc, int numero)
{
    ScriviCampoPos(arc, rec, valore, PosizioneCampo(arc, numero));
}

QString NomeCampoPos(const RecArchivio* arc, int pos)
{
    const INF_CAMPI* c = campo(arc, pos);
    return c ? c->NomeCampo : QString();
}

QString NomeCampoNum(const RecArchivio* arc, int numero)
{
    return NomeCampoPos(arc, PosizioneCampo(arc, numero));
}

QString HelpCampoPos(const RecArchivio* arc, int pos)
{
    const INF_CAMPI* c = campo(arc, pos);
    return c ? c->LHELP : QString();
}

int DecimaliCampoPos(const RecArchivio* arc, int pos, int predefinito)
{
    const INF_CAMPI* c = campo(arc, pos);
    // A text field (NUMOK other than 1) always gives predefinito, whatever its ARRNM holds.
    return c && c->NUMOK == 1 ? c->ARRNM : predefinito;
}

int DecimaliCampoNum(int numero, int predefinito, const RecArchivio* arc)
{
    return DecimaliCampoPos(arc, PosizioneCampo(arc, numero), predefinito);
}

int DecimaliCampoArticoloPos(int pos, int predefinito)
{
    return DecimaliCampoPos(statoArchivi().ArchArticoli.get(), pos, predefinito);
}

int DecimaliCampoArticolo(int numero, int predefinito)
{
    return DecimaliCampoNum(numero, predefinito, statoArchivi().ArchArticoli.get());
}

bool CampoHaFormula(const RecArchivio* arc, int numero)
{
    const INF_CAMPI* c = campo(arc, PosizioneCampo(arc, numero));
    return c && !c->LFORM.isEmpty();
}

void FormattaDataCampo(const RecArchivio* arc, int giorno, int mese, QString& testo, int pos,
                       int anno)
{
    testo = base::DataInTesto(giorno, mese, anno);
    const INF_CAMPI* c = campo(arc, pos);
    // A ten-character date loses the two characters at index 6, the first two digits of the year,
    // so "dd/mm/yyyy" becomes "dd/mm/yy".
    if (c && c->LunghCampo < 10 && testo.size() == 10)
        testo.remove(6, 2);
}

int PosizioneCampoDaNome(const RecArchivio* arc, const QString& nome)
{
    // A null archive gives 1, not the not-found value.
    if (!arc)
        return 1;
    // qBound keeps a negative or oversized Arita from driving the loop, but the not-found result
    // below still uses the unclamped Arita.
    const int arita = qBound(0, arc->Arita, MaxCampiArchivio);
    const QString cercato = base::Maiuscolo(nome);
    for (int p = 1; p <= arita; ++p) {
        if (base::Maiuscolo(arc->DatiCampi[std::size_t(p)].NomeCampo) == cercato)
            return p;
    }
    // One past the archive's field count, so callers can tell "not found" by a result greater than
    // Arita.
    return arc->Arita + 1;
}

void CercaElementoPerCampo(RecArchivio* arc, const QString& testo, int numero)
{
    if (!arc)
        return;
    // PElemtr is cleared before any check, so an invalid number or no match leaves it null.
    arc->PElemtr = nullptr;
    const int pos = PosizioneCampo(arc, numero);
    if (!PosizioneValida(pos, arc->Arita))
        return;
    const QString cercato = base::Maiuscolo(testo);
    std::int64_t passi = 0;
    // The step limit stops the walk even if the Psucc links form a ring.
    for (ELEM* p = arc->PE; p && passi < MaxPassiLista; p = p->Psucc, ++passi) {
        if (base::Maiuscolo(TestoCampoPosElemTrim(arc, p, pos)) == cercato) {
            arc->PElemtr = p;
            return;
        }
    }
}

void VerificaRicercaRapida(RecArchivio& arc)
{
    REC_DATILOC& d = arc.DAT;
    if (!d.ParGestireRicercaRapidaOk)
        return;
    bool qualcuno = false;
    std::int64_t passi = 0;
    // The raw field is tested, so a quick-search field holding only blanks still counts as filled;
    // the loop stops at the first such element.
    for (const ELEM* p = arc.PE; p && passi < MaxPassiLista && !qualcuno; p = p->Psucc, ++passi)
        qualcuno = !grezzo(&arc, p->STR_ELEM.s, d.iNcRicRapd).isEmpty();
    // The flags are only ever cleared here, never turned on.
    if (!qualcuno) {
        d.ParGestireRicercaRapidaOk = false;
        d.GestRicercaRapidaOk = false;
    }
}

}  // namespace archive
