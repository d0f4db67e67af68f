/*
 * Plugs the Qt side of the layout engine into the program's service tables, so the archive, the
 * document-model list, the printing dialog and the main menu reach these functions through the
 * tables. The model preview prints a layout into the preview bitmap and hands it back as PNG
 * bytes. The editor entry always opens a document layout with nothing selected and drops its
 * result. The print jobs are installed here too, and the main-menu entries open the printing,
 * e-invoice phase and company-data dialogs with fixed arguments.
 */
#include "docprint/ui/installa.h"

#include "archive/servizi_archivio.h"
#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "docprint/editor_layout.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/form_ditta_fe.h"
#include "docprint/ui/form_fasi_xml.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/lavori_stampa.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/ui/tabella_vuoti_elemento.h"
#include "docstore/stato_documenti.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"

#include <QBuffer>

namespace docprint::ui {

namespace {

// Prints the layout file with the program options, as a miniature when piccola, and returns the
// preview as PNG bytes; any failure (printing, a null bitmap, the save) gives an empty array.
QByteArray anteprimaModello(const QString& file, bool piccola)
{
    OpzioniLayout opzioni = OpzioniProgramma();
    opzioni.miniatura = piccola;
    // The one switch the printing dialog and the layout editor set.
    opzioni.VisualizzaDimensioneDati = statoEditorLayout().VisualizzaDimensioneDati;
    if (!PrintLayoutDocument(file, true, false, false, false, DocumentoLayoutCorrente(), opzioni))
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, so the bytes are there once save returns.
    buffer.open(QIODevice::WriteOnly);
    if (AnteprimaBitmap().isNull() || !AnteprimaBitmap().save(&buffer, "PNG"))
        return {};
    return png;
}

}  // namespace

void installa()
{
    archive::serviziArchivio().ApriTabellaVuotiElemento = &ApriTabellaVuotiElemento;
    shell::ServiziDocumenti& s = shell::serviziDocumenti();
    s.PrintLayoutDocument = &anteprimaModello;
    // Kind 0 opens a document layout; x and y at 0 select nothing, since selection needs both
    // above 0.
    s.EditLayoutFile = [](const QString& nome, const QString& estensione) {
        (void)EditLayoutFile(nome, estensione, 0, false, 0, 0);
    };
    s.SalvaComboAusiliario = &SalvaComboAusiliarioEditor;
    lavoriStampa().anteprima = &AnteprimaDocumento;
    InstallaLavoriStampa();
    shell::serviziPrincipale().ApriStampaDocumento = [](int tipo, int modo) {
        ApriStampaDocumento(tipo, 0, modo, QString(), 1);
    };
    shell::serviziPrincipale().ApriFasiFatturaElettronica = [](int modo) {
        ContestoFasiFE c;
        c.modo = modo;
        // The phase settings are read from this file of the parameters folder.
        c.fileParametri = base::UnisciPercorso(base::cartelle().CartellaParametri,
                                               QStringLiteral("arF23Xml.dat"));
        ImpostaServiziFasi(c);
        // The context goes to the dialog after ImpostaServiziFasi has been given it.
        return ApriFasiFatturaElettronica(std::move(c));
    };
    shell::serviziPrincipale().ApriDatiDittaFE = [] {
        (void)ApriDatiDittaFE(base::UnisciPercorso(base::cartelle().CartellaParametri,
                                                   QString::fromUtf16(NomeFileDittaFE)),
                              shell::AccessoModulo(shell::ModuloAccessoDocumento(1), true, true));
    };
}

}  // namespace docprint::ui
