/*
 * Keeps the store's one current document and its settings in a function-local static reached
 * through stato(), and saves, restores or resets the values that select that document.
 * SalvaContestoDoc and RipristinaContestoDoc form a pair: the first reads type, year, series and
 * position, and the second writes them back, passing the series through the type's series table.
 */
#include "docstore/stato_documenti.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "docstore/tipi_documento.h"
#include "platform/state_reset.h"

namespace docstore {

StatoDocumenti& stato()
{
    // The reset callback calls stato() again and replaces the whole state with default values,
    // settings included.
    static const platform::StateReset reset{[] { stato() = {}; }};
    static StatoDocumenti s;
    return s;
}

ContestoDocumento SalvaContestoDoc()
{
    const StatoDocumenti& s = stato();
    return {s.TipoDocCorrente, s.AnnoDocCorrente, SerieDoc(s.TipoDocCorrente), s.LetNumDoc};
}

int RipristinaContestoDoc(const ContestoDocumento& c)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = c.tipo;
    s.AnnoDocCorrente = c.anno;
    s.LetNumDoc = c.numero;
    // ImpostaSerieDoc clamps the series to 0..11, so a saved value outside that range does not
    // come back unchanged.
    return ImpostaSerieDoc(c.tipo, c.serie);
}

DefaultDocumento defaultDocumento()
{
    const base::StatoDate& d = base::statoDate();
    const ImpostazioniDoc& i = stato().impostazioni;
    DefaultDocumento def;
    def.giorno = std::uint16_t(d.GiornoLavoro);
    def.mese = std::uint16_t(d.MeseLavoro);
    def.anno = std::uint16_t(d.AnnoLavoro);
    def.opzioneAcquisti = i.opzioneAcquisti;
    def.arrotondaTotaliOk = i.arrotondaTotaliOk;
    def.ivaDefault = base::impostazioni().AliquotaIvaDefault;
    return def;
}

void LiberaRigheDoc()
{
    LiberaListaArtc(stato().Righe);
}

bool TestataValida()
{
    return stato().Testata.Stato2 != u'A';
}

void AzzeraDocumentoCorrente(int anno)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 4;
    s.AnnoDocCorrente = anno;
    s.LetNumDoc = 0;
    ImpostaSerieDoc(s.TipoDocCorrente, 0);
    // The new header takes the working date, the default VAT value and the store's options from
    // defaultDocumento.
    s.Testata = AzzeraTestata(defaultDocumento());
    s.RecKey = AzzeraRecKey();
    LiberaRigheDoc();
}

}  // namespace docstore
