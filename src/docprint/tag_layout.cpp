/*
 * Expands the tags of layout texts and builds an item's printed texts from them.
 * EspandiTestoLayout first swaps the "[RigaIndN]" heading placeholders for the services' heading
 * lines. It then hands each key that occurs to EspandiTag, which runs SostituisciTag with the
 * document's first row and passes the result through the document's own macros. SostituisciTag
 * splices in the values that valoreTag picks per key from the shared ContestoValori.
 * ComponiTestoItem, ConDidascalia and TestiItem build on these expansions to give an item's texts
 * for its two positions.
 */
#include "docprint/tag_layout.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/valori_layout.h"

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// The count of replacements is compared with this after each one.
constexpr int kMaxSostituzioni = 300;
// Heading placeholders are tried only for numbers 1 to 8, so a "[RigaInd9]" stays in the text.
constexpr int kRigheIntestazione = 8;

// The value of tag number n of one key. Whenever the service, the header or the row that the key
// needs is missing, the result is an empty string rather than an error.
QString valoreTag(ContestoValori& c, ChiaveTag chiave, int n, const docstore::ARTC* riga,
                  bool nonOmaggio)
{
    const ServiziDocumento* s = c.servizi;
    switch (chiave) {
        case ChiaveTag::TS:
            return ValoreTestata(c, n);
        case ChiaveTag::TD:
            // TD numbers run from 1 to NumSlotDatiAgg and map to RISPOSTE3 from index 0, so
            // "[TD1]" reads slot 0; a number out of that range gives an empty value.
            if (n < 1 || n > NumSlotDatiAgg || !c.Testata)
                return {};
            return c.Testata->RISPOSTE3[std::size_t(n - 1)];
        case ChiaveTag::TT:
            return ValoreTotale(c, n);
        case ChiaveTag::DT:
            return ValoreDettaglio(c, n, riga, nonOmaggio);
        case ChiaveTag::DB:
            // A DB value needs both the service and a row; with no row the tag becomes empty.
            return s && s->ComponenteDistinta && riga ? s->ComponenteDistinta(*riga, n) : QString();
        case ChiaveTag::EL:
            return s && s->DatoElettronico ? s->DatoElettronico(n, true) : QString();
        case ChiaveTag::AN:
            return s && s->CampoAnagrafica && c.Testata
                       ? s->CampoAnagrafica(c.TipoDocCorrente, *c.Testata, n)
                       : QString();
        case ChiaveTag::CH:
            return c.tagCH ? ValoreTagCH(*c.tagCH, n) : QString();
    }
    // Reached only for a value outside the enum's listed keys.
    return {};
}

// Null when the context has no rows or an empty list; DT and DB expansions then empty the whole
// text.
const docstore::ARTC* primaRiga(const ContestoValori& c)
{
    return c.righe && !c.righe->empty() ? &c.righe->front() : nullptr;
}

// Without the service, its callback or a header, the text comes back unchanged.
QString espandiCampiDoc(const ContestoValori& c, const QString& testo)
{
    if (c.servizi && c.servizi->EspandiCampiDoc && c.Testata)
        return c.servizi->EspandiCampiDoc(*c.Testata, testo);
    return testo;
}

}  // namespace

// The enum starts at 1, so the table is indexed by value minus 1: TS (1) gives chiavi[0] "TS", and
// CH (8) gives chiavi[7] "CH".
QString TestoChiaveTag(ChiaveTag chiave)
{
    static const char16_t* const chiavi[] = {u"TS", u"TD", u"TT", u"DT",
                                             u"DB", u"EL", u"AN", u"CH"};
    return QString::fromUtf16(chiavi[int(chiave) - 1]);
}

// Each pass finds the first remaining tag of the key, reads its number and position, and splices
// in the value passed through TogliSpazi. Because t is scanned again from its start, a value that
// itself holds a tag of the same key is expanded too.
QString SostituisciTag(ContestoValori& c, ChiaveTag chiave, const docstore::ARTC* riga,
                       const QString& testo, bool nonOmaggio)
{
    // DT and DB read a row; without one the text is dropped instead of keeping its raw tags.
    if ((chiave == ChiaveTag::DT || chiave == ChiaveTag::DB) && !riga)
        return {};
    const QString k = TestoChiaveTag(chiave);
    QString risultato;
    QString t = testo;
    int fatte = 0;
    do {
        // The loop ends as soon as no positive tag number is found, or the tag's position cannot
        // be located.
        const int n = base::ValoreTagIntero(k, t);
        int inizio = 0;
        int fine = 0;
        if (n <= 0 || !base::PosizioneTag(k, t, inizio, fine))
            break;
        const QString valore = base::TogliSpazi(valoreTag(c, chiave, n, riga, nonOmaggio));
        // left(inizio - 1) and mid(fine) keep the text around the tag when inizio and fine are its
        // 1-based first and last characters. For example, "ab[TS9]c" with inizio 3 and fine 7
        // gives "ab" + value + "c".
        t = t.left(inizio - 1) + valore + t.mid(fine);
        // risultato changes only after a replacement, so a text in which no tag was replaced
        // yields an empty string.
        risultato = t;
        ++fatte;
    } while (fatte <= kMaxSostituzioni);
    return base::TogliSpazi(risultato);
}

QString EspandiTag(ContestoValori& c, ChiaveTag chiave, const QString& testo)
{
    // Row-level keys (DT, DB) here read the document's first row. The macros run on
    // SostituisciTag's result, which is empty when nothing was replaced.
    return espandiCampiDoc(c, SostituisciTag(c, chiave, primaRiga(c), testo));
}

// A blank text gives an empty result.
QString EspandiTestoLayout(ContestoValori& c, const QString& testo)
{
    QString t = base::TogliSpazi(testo);
    if (t.isEmpty())
        return {};
    if (t.contains(u"[RigaInd"_s)) {
        for (int n = 1; n <= kRigheIntestazione; ++n) {
            const QString tag = u"[RigaInd"_s + QString::number(n) + u']';
            // indexOf finds the first occurrence, and each number is replaced once per call.
            const qsizetype pos = t.indexOf(tag);
            if (pos < 0)
                continue;
            // With no heading service, the placeholder is removed (replaced by an empty string).
            const QString riga = c.servizi && c.servizi->RigaIntestazione
                                     ? c.servizi->RigaIntestazione(n)
                                     : QString();
            t.replace(pos, tag.size(), riga);
        }
    }
    // DB is not in the list, so row-component tags stay untouched here. Keys run in this order, so
    // a later key's tag brought in by an earlier key's value is expanded as well.
    for (ChiaveTag chiave : {ChiaveTag::TS, ChiaveTag::TD, ChiaveTag::TT, ChiaveTag::DT,
                             ChiaveTag::EL, ChiaveTag::AN, ChiaveTag::CH}) {
        // This check guards the call: EspandiTag on a text without the key would return empty and
        // wipe the text.
        if (base::ValoreTagIntero(TestoChiaveTag(chiave), t) > 0)
            t = EspandiTag(c, chiave, t);
    }
    return t;
}

// base::EstraiCampoTagI is given resto on each pass and the loop runs until resto is empty. Each
// piece is expanded on its own, and an empty piece adds an empty entry.
QStringList EspandiRighe(ContestoValori& c, const QString& testo)
{
    QStringList righe;
    QString resto = testo;
    while (!resto.isEmpty())
        righe.append(EspandiTestoLayout(c, base::EstraiCampoTagI(resto)));
    return righe;
}

// The result is empty in three cases: a blank input, a blank expansion, or an expansion made only
// of dashes and blanks. For example, "- -" becomes "   " once dashes turn to spaces, which is
// blank. Prefix and suffix are expanded and joined with one space only when the main text
// survives.
QString ComponiTestoItem(ContestoValori& c, const QString& testo, const QString& prefisso,
                         const QString& suffisso)
{
    QString t = base::TogliSpazi(testo);
    if (t.isEmpty())
        return {};
    t = base::TogliSpazi(EspandiTestoLayout(c, t));
    if (t.isEmpty())
        return {};
    if (base::TogliSpazi(QString(t).replace(u'-', u' ')).isEmpty())
        return {};
    if (!prefisso.isEmpty())
        t = base::TogliSpazi(EspandiTestoLayout(c, prefisso) + u' ' + t);
    if (!suffisso.isEmpty())
        t = base::TogliSpazi(t + u' ' + EspandiTestoLayout(c, suffisso));
    return t;
}

// Alignment codes of 100 or more carry the caption. For example, 102 with caption "Tot." and value
// "10" gives "Tot. 10". An empty value stays empty, so no lone caption is printed.
QString ConDidascalia(const QString& valore, const QString& didascalia, int allineamento)
{
    if (allineamento > 99 && !didascalia.isEmpty())
        return valore.isEmpty() ? QString() : didascalia + u' ' + valore;
    return valore;
}

// Only the last two digits count: 102 gives 2, while 105 or 0 give predefinito.
int AllineamentoPosizione(int alln, int predefinito)
{
    const int a = alln % 100;
    return a >= 1 && a <= 3 ? a : predefinito;
}

// Without SdoppiaBarraOk both positions get the whole value. With it, "a|b" gives "a" and "b",
// left(barra) leaves the bar out, and a value with no bar gives the value and an empty second
// text.
std::pair<QString, QString> TestiItem(ContestoValori& c, const RecParDoc2& item,
                                      const QString& valore, const QString& didascalia)
{
    QString parte1 = valore;
    QString parte2 = valore;
    if (c.layout && c.layout->SdoppiaBarraOk) {
        const qsizetype barra = valore.indexOf(u'|');
        parte1 = barra < 0 ? valore : valore.left(barra);
        parte2 = barra < 0 ? QString() : valore.mid(barra + 1);
    }
    return {ComponiTestoItem(c, ConDidascalia(parte1, didascalia, item.Alln1), item.Prefisso,
                             item.Suffisso),
            ComponiTestoItem(c, ConDidascalia(parte2, didascalia, item.Alln2), item.Prefisso,
                             item.Suffisso)};
}

}  // namespace docprint
