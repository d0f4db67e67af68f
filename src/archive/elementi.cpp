/*
 * Keeps an archive's elements in a doubly linked chain that starts at arc.PE, with arc.PElemtr as
 * the current element. Elements are created and freed through arc.elements, while linkAfter and
 * unlinkElement only rewire Psucc and Pprec. Counting, flag setting and searching go through
 * perOgni or a loop bounded by MaxPassiLista. Selection flags in ValidoSel can be saved into
 * Duplicato2Ok and restored from it. The name helpers fall back from a given name to the archive's
 * stored names, and the article helpers put "il", "lo", "la", "l'", "i", "le" or "gli" before the
 * result.
 */
#include "archive/elementi.h"

#include "base/testo.h"

using namespace Qt::StringLiterals;

namespace archive {

namespace {

/// Calls f on each element from lista along Psucc, at most MaxPassiLista times.
template <typename E, typename F>
void perOgni(E* lista, F f)
{
    std::int64_t passi = 0;
    // The walk stops after MaxPassiLista elements, so a longer or circular chain is only partly
    // visited.
    for (E* p = lista; p && passi < MaxPassiLista; p = p->Psucc, ++passi)
        f(*p);
}

}  // namespace

ELEM* newElement(RecArchivio& arc)
{
    ELEM* e = arc.elements.create();
    e->NumCodAuto = -1;
    return e;
}

void linkAfter(RecArchivio& arc, ELEM* prima, ELEM* e)
{
    if (!e)
        return;
    // With no predecessor, e becomes the new head: the old head, if any, points back to e and PE
    // moves to e.
    if (!prima) {
        e->Pprec = nullptr;
        e->Psucc = arc.PE;
        if (arc.PE)
            arc.PE->Pprec = e;
        arc.PE = e;
        return;
    }
    // Otherwise e goes between prima and its old successor. e's links and the successor's back
    // link are set before prima->Psucc changes, so the old successor is still reachable while they
    // are set.
    e->Pprec = prima;
    e->Psucc = prima->Psucc;
    if (prima->Psucc)
        prima->Psucc->Pprec = e;
    prima->Psucc = e;
}

void unlinkElement(RecArchivio& arc, ELEM* e)
{
    if (!e)
        return;
    if (e->Pprec)
        e->Pprec->Psucc = e->Psucc;
    if (e->Psucc)
        e->Psucc->Pprec = e->Pprec;
    // Neither the head nor the current element may still point at e once it leaves the chain. PE
    // moves to e's successor, while PElemtr is cleared rather than moved.
    if (arc.PE == e)
        arc.PE = e->Psucc;
    if (arc.PElemtr == e)
        arc.PElemtr = nullptr;
    // Clearing e's own links means a later link or destroy never reaches its old neighbours.
    e->Psucc = nullptr;
    e->Pprec = nullptr;
}

void deleteElement(RecArchivio& arc, ELEM* e)
{
    // Unlinking comes first so that PE and PElemtr never point at a freed element.
    unlinkElement(arc, e);
    arc.elements.destroy(e);
}

void TestoElemento(const ELEM* e, REC_254& testo)
{
    // A null element empties testo rather than leaving its old contents.
    testo.s = e ? e->STR_ELEM.s : QByteArray();
}

void ImpostaTestoElemento(ELEM* e, const REC_254& testo)
{
    if (e)
        e->STR_ELEM = testo;
}

ELEM* UltimoElemento(ELEM* lista)
{
    ELEM* ultimo = nullptr;
    perOgni(lista, [&](ELEM& e) { ultimo = &e; });
    return ultimo;
}

int ContaElementi(const ELEM* lista)
{
    int n = 0;
    perOgni(lista, [&](const ELEM&) { ++n; });
    return n;
}

bool HaElementoIndice(const ELEM* lista, int n)
{
    // n is zero-based. A list of 3 elements gives true for n from 0 to 2 and false from 3 on.
    return ContaElementi(lista) > n;
}

int ContaValidoGrd(const ELEM* lista)
{
    int n = 0;
    perOgni(lista, [&](const ELEM& e) { n += e.ValidoGrd ? 1 : 0; });
    return n;
}

int ContaSelezionati(const ELEM* lista)
{
    int n = 0;
    perOgni(lista, [&](const ELEM& e) { n += e.ValidoSel ? 1 : 0; });
    return n;
}

void ImpostaValidoGrdTutti(ELEM* lista, bool valore)
{
    perOgni(lista, [&](ELEM& e) { e.ValidoGrd = valore; });
}

void ImpostaValidoGrdPrimi(ELEM* lista, int n)
{
    int i = 0;
    // i counts from the head. With n 2, the first two elements get true and every later one false;
    // n 0 or below clears all of them.
    perOgni(lista, [&](ELEM& e) { e.ValidoGrd = i++ < n; });
}

void ImpostaValidoGrdUltimi(ELEM* e, int n)
{
    int i = 0;
    std::int64_t passi = 0;
    // Two bounded walks: UltimoElemento goes forward to find the tail, then this loop goes back
    // along Pprec.
    for (ELEM* p = UltimoElemento(e); p && passi < MaxPassiLista; p = p->Pprec, ++passi)
        p->ValidoGrd = i++ < n;
}

void ImpostaSelezioneTutti(ELEM* lista, bool valore)
{
    perOgni(lista, [&](ELEM& e) { e.ValidoSel = valore; });
}

void SalvaSelezione(ELEM* lista)
{
    // Duplicato2Ok is a single saved copy of ValidoSel, so a second SalvaSelezione overwrites the
    // first.
    perOgni(lista, [](ELEM& e) { e.Duplicato2Ok = e.ValidoSel; });
}

void RipristinaSelezione(ELEM* lista)
{
    perOgni(lista, [](ELEM& e) { e.ValidoSel = e.Duplicato2Ok; });
}

ELEM* CercaElementoCodice(ELEM* lista, int codice)
{
    ELEM* trovato = nullptr;
    std::int64_t passi = 0;
    for (ELEM* p = lista; p && passi < MaxPassiLista; p = p->Psucc, ++passi) {
        // When codes repeat, the first match from the head wins. The result is null when no
        // element within the bound matches.
        if (p->CodiceInt == codice) {
            trovato = p;
            break;
        }
    }
    return trovato;
}

bool EsisteElementoCorrente(const RecArchivio* arc)
{
    return arc && arc->PElemtr;
}

void SelezionaElementoCorrente(RecArchivio* arc)
{
    if (arc && arc->PElemtr)
        arc->PElemtr->ValidoSel = true;
}

void LiberaElementi(RecArchivio& arc)
{
    // The chain pointers are cleared together with the pool, so neither is left pointing into
    // freed elements.
    arc.PE = nullptr;
    arc.PElemtr = nullptr;
    arc.elements.clear();
}

QString NomeDefaultArchivio(const RecArchivio* arc, const QString& nomeDato)
{
    // The order is: the given name, then NomeFArchivio7, then NOME_ARCH7. Each one is trimmed, and
    // the next is tried only when the previous one is empty.
    QString nome = base::TogliSpazi(nomeDato);
    if (nome.isEmpty() && arc) {
        nome = base::TogliSpazi(arc->DAT.NomeFArchivio7);
        if (nome.isEmpty()) {
            nome = base::TogliSpazi(arc->NOME_ARCH7);
            // The comparison uses the upper-case form, so "fornitor" in any case becomes
            // "Fornitori".
            if (base::Maiuscolo(nome) == u"FORNITOR"_s)
                nome = u"Fornitori"_s;
        }
    }
    return base::MaiuscolaIniziale(nome);
}

QString NomeArchivioEsteso(const RecArchivio* arc)
{
    return NomeDefaultArchivio(arc, arc ? arc->DAT.NomeFArchivio7 : QString());
}

QString NomeElementoArchivio(const RecArchivio* arc)
{
    return NomeDefaultArchivio(arc, arc ? arc->DAT.NomeElemento1s : QString());
}

QString NomeElementiArchivio(const RecArchivio* arc)
{
    return NomeDefaultArchivio(arc, arc ? arc->DAT.NomeElementi2p : QString());
}

QString NomeElementiArticoli()
{
    return NomeElementiArchivio(statoArchivi().ArchArticoli.get());
}

QString NomeElementoArticoli()
{
    return NomeElementoArchivio(statoArchivi().ArchArticoli.get());
}

QString NomeElementiClienti()
{
    return NomeElementiArchivio(statoArchivi().ArchClienti.get());
}

QString NomeElementiFornitori()
{
    return NomeElementiArchivio(statoArchivi().ArchFornitori.get());
}

namespace {

bool iniziaPerVocale(const QString& maiuscolo)
{
    // H counts with the vowels, so a name starting with H also takes the elided forms.
    return !maiuscolo.isEmpty() && QStringView(u"AEHIOU").contains(maiuscolo.at(0));
}

}  // namespace

QString NomeElementoConArticolo(const RecArchivio* arc)
{
    const QString nome = NomeElementoArchivio(arc);
    const QString m = base::Maiuscolo(nome);
    // The checks run in order. A vowel or H gives "l'", then Z, PS or DF gives "lo", then a final
    // A gives "la", and anything else gives "il". For example, "Articolo" becomes "l'Articolo" and
    // "Cliente" becomes "il Cliente".
    if (iniziaPerVocale(m))
        return u"l'"_s + nome;
    if (m.startsWith(u'Z') || m.startsWith(u"PS"_s) || m.startsWith(u"DF"_s))
        return u"lo "_s + nome;
    if (m.endsWith(u'A'))
        return u"la "_s + nome;
    return u"il "_s + nome;
}

QString NomeElementiConArticolo(const RecArchivio* arc)
{
    const QString nome = NomeElementiArchivio(arc);
    const QString m = base::Maiuscolo(nome);
    // The plural checks run the same way. A vowel or H gives "gli", a final E gives "le", and
    // anything else gives "i". For example, "Fornitori" becomes "i Fornitori".
    if (iniziaPerVocale(m))
        return u"gli "_s + nome;
    if (m.endsWith(u'E'))
        return u"le "_s + nome;
    return u"i "_s + nome;
}

}  // namespace archive
