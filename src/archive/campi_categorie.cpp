/*
 * Keeps the archive fields that carry the cash book's category lists in step with those lists.
 * Lists 0-2 feed one field each in the customers and suppliers archives, and lists 3-6 feed one
 * field in the articles archive. AggiornaArchiviCategoria renames each field after its list's
 * title, saves the structure, then writes the list into the field's lookup table.
 * ListaCategoriaCampo goes the other way, from a field position back to its list. It reads the
 * same field numbers through PosizioneCampo.
 */
#include "archive/campi_categorie.h"

#include "archive/archivio.h"
#include "archive/caricamento.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "cashbook/categorie.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <array>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// Customers fields of lists 0-2 (suppliers: + 16) and articles fields of lists 3-6.
constexpr std::array<int, cashbook::NumeroListeCategorie> campiListe = {22, 23, 24, 17, 18, 19, 16};
constexpr int scartoFornitori = 16;

// Renames the field after the list's title and saves the structure; returns its position.
int aggiornaCampo(RecArchivio* arc, int numero, const QString& titolo)
{
    // A missing archive or field yields 0, and callers treat 0 as "no field", so nothing is
    // renamed or written.
    if (!arc || !EsisteCampo(arc, numero))
        return 0;
    int pos = PosizioneCampo(arc, numero);
    if (arc->DatiCampi[std::size_t(pos)].NomeCampo != titolo) {
        if (!RinominaCampoArchivio(*arc, pos, titolo)) {
            base::ErroreTrPiuTr(u"Il campo "_s + arc->DatiCampi[std::size_t(pos)].NomeCampo +
                                    u" non è stato rinominato: il file "_s,
                                PercorsoNomiCampi(arc->NOME_ARCH7),
                                u" dei nomi dei campi non è stato letto"_s);
            // The failed rename is reported but the position is still returned, so the table is
            // written under the old name.
            return pos;
        }
        SalvaStrutturaArchivio(*arc, false, false);
        // The position is looked up again after the structure is saved, so the caller indexes the
        // saved field list.
        pos = PosizioneCampo(arc, numero);
    }
    return pos;
}

void scriviTabella(const RecArchivio& arc, int pos, int lista)
{
    const INF_CAMPI& campo = arc.DatiCampi[std::size_t(pos)];
    // A field without a lookup table gets no table file.
    if (!campo.EsisteTabOk)
        return;
    // The table name comes from the structure file: a bare name inside the archives folder.
    const QString path = platform::findExistingPath(platform::toInternalPath(
        base::UnisciNomeFile(base::cartelle().CartellaArchivi, campo.NFTAB + u".tab"_s)));
    // The old table stays whole; the next save of the list writes it again.
    if (const platform::Result r =
            platform::writeWholeFile(path, cashbook::TabellaCategoria(lista));
        !r)
        base::MostraErrore(u"Nel salvataggio delle categorie in "_s + path + u": "_s + r.message);
}

}  // namespace

void AggiornaArchiviCategoria(int lista)
{
    if (lista < 0 || lista >= cashbook::NumeroListeCategorie)
        return;
    StatoArchivi& a = statoArchivi();
    const QString titolo = cashbook::TitoloCategoria(lista);
    const int numero = campiListe[std::size_t(lista)];
    // Lists 3-6 belong only to the articles archive, so the customers and suppliers fields are
    // never touched for them.
    if (lista >= 3) {
        if (const int pos = aggiornaCampo(a.ArchArticoli.get(), numero, titolo))
            scriviTabella(*a.ArchArticoli, pos, lista);
        return;
    }
    QString tabellaClienti;
    if (const int pos = aggiornaCampo(a.ArchClienti.get(), numero, titolo)) {
        scriviTabella(*a.ArchClienti, pos, lista);
        tabellaClienti = a.ArchClienti->DatiCampi[std::size_t(pos)].NFTAB;
    }
    // Suppliers use the customers' field number plus 16. For list 1 that is field 23 for customers
    // and field 39 for suppliers.
    const int pos = aggiornaCampo(a.ArchFornitori.get(), numero + scartoFornitori, titolo);
    // Both table names resolve under the same archives folder. When the suppliers' field names the
    // same table as the customers', the file was already written above.
    if (pos && a.ArchFornitori->DatiCampi[std::size_t(pos)].NFTAB != tabellaClienti)
        scriviTabella(*a.ArchFornitori, pos, lista);
}

int ListaCategoriaCampo(const RecArchivio* arc, int posizione, bool daUno)
{
    if (!arc || posizione < 1)
        return -1;
    int lista = -1;
    // Only the first matching field number sets the list; later matches are ignored.
    auto prova = [&](int numero, int l) {
        if (lista < 0 && PosizioneCampo(arc, numero) == posizione)
            lista = l;
    };
    // An articles archive is tested first, whatever TipoArc7 says.
    if (arc->DAT.TipoArchArticoliOk) {
        for (int l = 3; l < cashbook::NumeroListeCategorie; ++l)
            prova(campiListe[std::size_t(l)], l);
    } else if (arc->TipoArc7 == AClienti7) {
        for (int l = 0; l < 3; ++l)
            prova(campiListe[std::size_t(l)], l);
    } else if (arc->TipoArc7 == AFornitori7) {
        for (int l = 0; l < 3; ++l)
            prova(campiListe[std::size_t(l)] + scartoFornitori, l);
    }
    // For example, in a suppliers archive where field 39 sits at posizione, the result is 1, or 2
    // with daUno. No match stays -1 either way.
    return lista >= 0 && daUno ? lista + 1 : lista;
}

}  // namespace archive
