/*
 * Converts between an article's price-table field text and rows of quantity and price, checks that
 * the cells are numbers, and reads or writes that field in the record being edited.
 * posizioneTabellaPrezzi gates the three editor functions: each one reads the archive and the
 * field position from statoInser() at the moment it is called.
 */
#include "archive/tabella_prezzi.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/inserimento.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"

using namespace Qt::StringLiterals;

namespace archive {

std::vector<RigaPrezzo> RighePrezziDaTesto(const QString& testo)
{
    std::vector<RigaPrezzo> righe;
    QString resto = testo;
    // Two fields are taken per pass until only blanks remain: "10|5|20|" gives ("10", "5") and
    // ("20", "").
    while (!resto.trimmed().isEmpty()) {
        RigaPrezzo r;
        r.quantita = base::EstraiCampoBarra(resto).trimmed();
        r.prezzo = base::EstraiCampoBarra(resto).trimmed();
        righe.push_back(r);
    }
    return righe;
}

QString TestoDaRighePrezzi(const std::vector<RigaPrezzo>& righe)
{
    QString testo;
    for (const RigaPrezzo& r : righe) {
        // Rows blank in both cells are dropped, so reading the text back gives fewer rows.
        if (r.quantita.trimmed().isEmpty() && r.prezzo.trimmed().isEmpty())
            continue;
        testo += base::CampoBarra(r.quantita.trimmed()) + base::CampoBarra(r.prezzo.trimmed());
    }
    return testo;
}

QString CellaPrezziErrata(const std::vector<RigaPrezzo>& righe)
{
    for (const RigaPrezzo& r : righe) {
        for (const QString& cella : {r.quantita, r.prezzo}) {
            double x = 0;
            // Empty cells pass; only a non-empty cell that does not parse is returned, trimmed.
            if (!cella.trimmed().isEmpty() && !base::TestoInNumeroOk(cella.trimmed(), x, 16))
                return cella.trimmed();
        }
    }
    return {};
}

namespace {

int posizioneTabellaPrezzi()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    // Gives 0 for no archive in the editor, a non-article archive or an invalid price-table
    // position.
    if (!arc || !arc->DAT.TipoArchArticoliOk || !PosizioneValida(arc->DAT.iNcTabPrz, arc->Arita))
        return 0;
    return arc->DAT.iNcTabPrz;
}

}  // namespace

bool TabellaPrezziInserDisponibile()
{
    return posizioneTabellaPrezzi() > 0;
}

std::vector<RigaPrezzo> TabellaPrezziInser()
{
    const int pos = posizioneTabellaPrezzi();
    return pos > 0 ? RighePrezziDaTesto(ValoreCampoInser(pos)) : std::vector<RigaPrezzo>{};
}

bool ScriviTabellaPrezziInser(const std::vector<RigaPrezzo>& righe)
{
    StatoInser& s = statoInser();
    const int pos = posizioneTabellaPrezzi();
    // Writing needs the editor in insert or modify mode.
    if (pos <= 0 || !(s.InserOk || s.ModificaOk))
        return false;
    if (const QString errata = CellaPrezziErrata(righe); !errata.isEmpty()) {
        base::ErroreTr(u"Valore numerico errato ("_s + errata + u')');
        return false;
    }
    const QString testo = TestoDaRighePrezzi(righe);
    const INF_CAMPI& campo = s.ArchivioInser->DatiCampi[std::size_t(pos)];
    // Compares the length in characters of the built text with the field's LunghCampo.
    if (testo.size() > campo.LunghCampo) {
        base::ErroreTr(u"La tabella non entra nel campo \""_s + campo.NomeCampo + u"\" ("_s +
                       QString::number(testo.size()) + u" caratteri su "_s +
                       QString::number(campo.LunghCampo) + u')');
        return false;
    }
    // An unchanged text returns true without marking the record modified.
    if (testo == ValoreCampoInser(pos))
        return true;
    ScriviValoreCampoInser(pos, testo);
    s.ModificatoInser = true;
    return true;
}

}  // namespace archive
