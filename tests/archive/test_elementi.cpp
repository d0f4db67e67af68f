/*
 * Exercises the element list of an archive: a chain linked both ways through Pprec and Psucc,
 * headed by PE. Alongside the chain, the archive's elements container holds each element created
 * with newElement. conElementi builds a chain from a list of codes, and codici reads the codes
 * back by walking Psucc. The tests cover linking, deleting and freeing, the grid and selection
 * flags set over ranges of the chain, copying element texts, and the Italian names and articles
 * derived for an archive's elements.
 */
#include "archivio_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

/// An archive with elements of the codes given, in that order.
std::unique_ptr<RecArchivio> conElementi(const std::vector<int>& codici)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ELEM* ultimo = nullptr;
    for (const int c : codici) {
        // newElement registers the element in the archive, so after three calls elements holds 3.
        ELEM* e = newElement(*arc);
        e->CodiceInt = c;
        // Linking after the previous element keeps the given order. The first call passes nullptr,
        // which puts the element at the head, as the test below shows with code 0.
        linkAfter(*arc, ultimo, e);
        ultimo = e;
    }
    return arc;
}

std::vector<int> codici(const ELEM* lista)
{
    std::vector<int> out;
    for (const ELEM* p = lista; p; p = p->Psucc)
        out.push_back(p->CodiceInt);
    return out;
}

}  // namespace

TEST(Elementi, LinksAndOwnershipKeepTheChainInBothDirections)
{
    auto arc = conElementi({1, 2, 3});
    EXPECT_EQ(codici(arc->PE), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(arc->elements.size(), 3u);
    ELEM* nuovo = newElement(*arc);
    // A fresh element has automatic code -1 and is not selected.
    EXPECT_EQ(nuovo->NumCodAuto, -1);
    EXPECT_FALSE(nuovo->ValidoSel);
    nuovo->CodiceInt = 0;
    linkAfter(*arc, nullptr, nuovo);
    EXPECT_EQ(codici(arc->PE), (std::vector<int>{0, 1, 2, 3}));
    ELEM* due = CercaElementoCodice(arc->PE, 2);
    ASSERT_TRUE(due);
    // The current element is set to the one about to be deleted, so the test can check that
    // deleting it clears PElemtr.
    arc->PElemtr = due;
    deleteElement(*arc, due);
    EXPECT_EQ(arc->PElemtr, nullptr);
    EXPECT_EQ(codici(arc->PE), (std::vector<int>{0, 1, 3}));
    // After deleting code 2, the last element's Pprec points at code 1, so the backward links are
    // rebuilt too.
    EXPECT_EQ(UltimoElemento(arc->PE)->Pprec->CodiceInt, 1);
    // The count went from 4 back to 3, so deleteElement also removes the element from the
    // archive's container.
    EXPECT_EQ(arc->elements.size(), 3u);
    deleteElement(*arc, arc->PE);
    EXPECT_EQ(arc->PE->CodiceInt, 1);
    // Deleting the head makes the next element the head, with no Pprec.
    EXPECT_EQ(arc->PE->Pprec, nullptr);
    LiberaElementi(*arc);
    EXPECT_EQ(arc->PE, nullptr);
    EXPECT_EQ(arc->elements.size(), 0u);
    // A null list is accepted by every helper: no last element and a count of 0.
    EXPECT_EQ(UltimoElemento(arc->PE), nullptr);
    EXPECT_EQ(ContaElementi(arc->PE), 0);
}

TEST(Elementi, GridAndSelectionFlagsOverTheList)
{
    auto arc = conElementi({1, 2, 3, 4, 5});
    EXPECT_EQ(ContaElementi(arc->PE), 5);
    // Indices count from 0: with five elements, index 4 exists and index 5 does not.
    EXPECT_TRUE(HaElementoIndice(arc->PE, 4));
    EXPECT_FALSE(HaElementoIndice(arc->PE, 5));
    // The first two get the grid flag and the rest are cleared: the count is 2 and the third
    // element is false.
    ImpostaValidoGrdPrimi(arc->PE, 2);
    EXPECT_EQ(ContaValidoGrd(arc->PE), 2);
    EXPECT_TRUE(arc->PE->Psucc->ValidoGrd);
    EXPECT_FALSE(arc->PE->Psucc->Psucc->ValidoGrd);
    // Called from the second element, the count over the whole list is 3 afterwards, the second is
    // false and the last is true. So after this call only the last three carry the flag.
    ImpostaValidoGrdUltimi(arc->PE->Psucc, 3);
    EXPECT_EQ(ContaValidoGrd(arc->PE), 3);
    EXPECT_FALSE(arc->PE->Psucc->ValidoGrd);
    EXPECT_TRUE(UltimoElemento(arc->PE)->ValidoGrd);
    ImpostaValidoGrdTutti(arc->PE, true);
    EXPECT_EQ(ContaValidoGrd(arc->PE), 5);

    ImpostaSelezioneTutti(arc->PE, true);
    // The saved selection is every element. It is cleared, only the current element is selected,
    // and then the saved state is restored.
    SalvaSelezione(arc->PE);
    ImpostaSelezioneTutti(arc->PE, false);
    EXPECT_EQ(ContaSelezionati(arc->PE), 0);
    arc->PElemtr = arc->PE;
    EXPECT_TRUE(EsisteElementoCorrente(arc.get()));
    SelezionaElementoCorrente(arc.get());
    EXPECT_EQ(ContaSelezionati(arc->PE), 1);
    RipristinaSelezione(arc->PE);
    EXPECT_EQ(ContaSelezionati(arc->PE), 5);
    // Counting starts at the element given: from the third of five, three are selected.
    EXPECT_EQ(ContaSelezionati(arc->PE->Psucc->Psucc), 3);
    EXPECT_FALSE(EsisteElementoCorrente(nullptr));
}

TEST(Elementi, ElementTextsAreCopiedAndANilElementGivesNone)
{
    auto arc = conElementi({1});
    REC_254 t{"abc"};
    ImpostaTestoElemento(arc->PE, t);
    REC_254 letto;
    TestoElemento(arc->PE, letto);
    EXPECT_EQ(letto.s, "abc");
    // A null element leaves the output text empty rather than keeping the earlier "abc".
    TestoElemento(nullptr, letto);
    EXPECT_TRUE(letto.s.isEmpty());
}

TEST(Elementi, NamesTakeTheirItalianArticle)
{
    auto arc = CreaDescrittoreArchivio(AFornitori7, u"FORNITOR"_s);
    EXPECT_EQ(NomeElementiArchivio(arc.get()), u"Fornitori"_s);
    EXPECT_EQ(NomeArchivioEsteso(arc.get()), u"Fornitori"_s);
    // The set name is trimmed and its first letter capitalised: "  fornitori esteri " becomes
    // "Fornitori esteri".
    arc->DAT.NomeFArchivio7 = u"  fornitori esteri "_s;
    EXPECT_EQ(NomeElementoArchivio(arc.get()), u"Fornitori esteri"_s);
    EXPECT_EQ(NomeDefaultArchivio(arc.get(), u"DITTE"_s), u"Ditte"_s);

    struct Caso {
        const char16_t* singolare;
        const char16_t* conArticolo;
    };
    // The cases cover "l'" before a vowel or h, "lo" before z or ps, "la" for the feminine "Ditta"
    // and "il" otherwise. Each name is also capitalised.
    for (const Caso& c : {Caso{u"Articolo", u"l'Articolo"}, Caso{u"Fornitore", u"il Fornitore"},
                          Caso{u"zaino", u"lo Zaino"}, Caso{u"psicologo", u"lo Psicologo"},
                          Caso{u"DITTA", u"la Ditta"}, Caso{u"hotel", u"l'Hotel"}}) {
        arc->DAT.NomeElemento1s = QString::fromUtf16(c.singolare);
        EXPECT_EQ(NomeElementoConArticolo(arc.get()), QString::fromUtf16(c.conArticolo));
    }
    // The plural cases cover "i", "gli" before a vowel and "le" for "persone".
    for (const Caso& c : {Caso{u"Clienti", u"i Clienti"}, Caso{u"Articoli", u"gli Articoli"},
                          Caso{u"persone", u"le Persone"}}) {
        arc->DAT.NomeElementi2p = QString::fromUtf16(c.singolare);
        EXPECT_EQ(NomeElementiConArticolo(arc.get()), QString::fromUtf16(c.conArticolo));
    }
}

TEST(Elementi, TheFourArchivesGiveTheirDefaultNames)
{
    // The archive descriptors are global state, so they are reset before and after. After the
    // reset the customers' name reads empty.
    platform::resetAllState();
    CreaDescrittoriArchivi(u"CONTATTI"_s);
    EXPECT_EQ(NomeElementiClienti(), u"Clienti"_s);
    EXPECT_EQ(NomeElementiFornitori(), u"Fornitori"_s);
    EXPECT_EQ(NomeElementiArticoli(), u"Articoli"_s);
    // Setting the articles' singular name is reflected, capitalised, by NomeElementoArticoli.
    statoArchivi().ArchArticoli->DAT.NomeElemento1s = u"prodotto"_s;
    EXPECT_EQ(NomeElementoArticoli(), u"Prodotto"_s);
    platform::resetAllState();
    EXPECT_EQ(NomeElementiClienti(), QString());
}
