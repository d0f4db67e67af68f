/*
 * For one customer or supplier and one year, finds the latest document whose header lists
 * returnable containers. It gathers the candidates in two steps. First it reads the list headers
 * of every series of each type in kTipi that is on the right side, purchases for a supplier and
 * the rest for a customer. It keeps the live documents of that party. Then it sorts them latest
 * first and reads each one's full header in turn. The first header with a non-blank sVuotiDoc is
 * the answer.
 */
#include "docprint/vuoti_elemento.h"

#include "docstore/archivio_doc.h"
#include "docstore/tipi_documento.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace docprint {

namespace {

// The document types searched; each one is kept or dropped by DocAcquisto against fornitore.
constexpr int kTipi[] = {1, 2, 3, 4, 5, 6, 7, 30};
// Series 0 to 11 are tried for every type, whether or not the archive exists.
constexpr int kSerie = 12;

// A document found in the header lists, with where to reread its full header.
struct Candidato {
    docstore::ArchivioDoc archivio;
    int posizione = 0;
    DocumentoVuoti documento;
};

}  // namespace

std::optional<DocumentoVuoti> UltimoDocumentoVuoti(int codiceInt, bool fornitore, int anno)
{
    const docstore::ImpostazioniArchivio imp = docstore::impostazioniArchivio();
    std::vector<Candidato> candidati;
    for (const int tipo : kTipi) {
        if (docstore::DocAcquisto(tipo) != fornitore)
            continue;
        for (int serie = 0; serie < kSerie; ++serie) {
            const docstore::ArchivioDoc a = docstore::ArchivioDocumenti(tipo, anno, serie);
            // An archive with no positions in either copy is skipped before its list is read.
            if (docstore::UltimaPosizioneDoc(a) < 1)
                continue;
            const docstore::ElencoTestate elenco =
                docstore::LeggiElencoTestate(a, docstore::TestiElenco::Nessuno, imp);
            for (const docstore::VoceElencoDoc& v : elenco.voci) {
                // Skipped: headers that did not read, keys with Stato 'A', and documents of other
                // parties.
                if (!v.testataLetta || v.key.Stato == u'A' || v.key.NOMECLIFATT != codiceInt)
                    continue;
                const docstore::TestataElenco& t = v.testata;
                candidati.push_back(
                    {a, v.posizione, {tipo, t.NUM_FATT, QDate(t.DAA, t.DMM, t.DGG), QString()}});
            }
        }
    }
    // Latest first: a document without containers gives way to the one before it.
    std::sort(candidati.begin(), candidati.end(), [](const Candidato& x, const Candidato& y) {
        // Orders by Julian day and then by number, both descending, so the newest document comes
        // first.
        return std::tuple(x.documento.data.toJulianDay(), x.documento.numero) >
               std::tuple(y.documento.data.toJulianDay(), y.documento.numero);
    });
    for (Candidato& c : candidati) {
        const docstore::LetturaDocumento l =
            docstore::LeggiTestataDoc(c.archivio, c.posizione, imp);
        // A document that is locked or fails to read is passed over, and the next older one is
        // tried.
        if (l.bloccato || !l.doc.esito)
            continue;
        c.documento.vuoti = l.doc.testata.REC.sVuotiDoc;
        if (!c.documento.vuoti.trimmed().isEmpty())
            return c.documento;
    }
    return std::nullopt;
}

}  // namespace docprint
