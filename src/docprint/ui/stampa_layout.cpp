#include "docprint/ui/stampa_layout.h"

#include "archive/archivio.h"
#include "archive/foto.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/immagini.h"
#include "docprint/servizi_documento.h"
#include "docprint/ui/tela_qt.h"
#include "docstore/campi_doc.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QBuffer>
#include <QCursor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

#include <memory>

using namespace Qt::StringLiterals;

namespace docprint::ui {

QImage& AnteprimaBitmap()
{
    static const platform::StateReset reset{[] { AnteprimaBitmap() = QImage(); }};
    static QImage bitmap;
    return bitmap;
}

OpzioniLayout OpzioniProgramma()
{
    OpzioniLayout o;
    o.CartellaParametri = base::cartelle().CartellaParametri;
    base::Impostazioni& imp = base::impostazioni();
    if (imp.FattoreScalaPdf < 0.01)
        imp.FattoreScalaPdf = 1.332;
    o.FattoreScalaPdf = imp.FattoreScalaPdf;
    if (imp.CarattereTabelle > 0)
        o.CarattereTabelle = imp.CarattereTabelle;
    o.PiedeStampa = base::PiedeStampa();
    o.larghezzaSchermo = base::LarghezzaSchermo1024();
    o.servizi = &serviziDocumento();
    o.fotoArticolo = [](const docstore::ARTC& riga, bool seconda) {
        const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = docstore::ArticoloDiRiga(riga);
        return articoli && e ? archive::NomeFileFoto(*articoli, e, seconda) : QString();
    };
    return o;
}

namespace {

class CursoreAttesa {
public:
    CursoreAttesa()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CursoreAttesa()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

bool disegnaPdf(const LayoutPdp& layout, DocumentoLayout& doc, const OpzioniLayout& opzioni)
{
    StatoStampaLayout& s = statoStampaLayout();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        TelaQt tela(writer, IsLayoutLandscape(layout));
        ok = MotoreLayout(layout, doc, opzioni, tela).RenderLayoutDocument();
    }
    if (!ok || s.PdfNonSalvareOk)
        return false;
    const platform::Result esito = platform::writeWholeFile(s.PercorsoPdfStampa, buffer.data());
    if (!esito) {
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s,
                          s.PercorsoPdfStampa + u": "_s + esito.message);
        return false;
    }
    return true;
}

}  // namespace

bool PrintLayoutDocument(const QString& nomeLayout, bool anteprima, bool pdf, bool mostraErrori,
                         bool raggruppa, const DocumentoLayout& documento,
                         const OpzioniLayout& opzioni, QPrinter* stampante)
{
    StatoStampaLayout& s = statoStampaLayout();
    const auto layout = std::make_unique<LayoutPdp>();
    if (!CaricaLayoutStampa(nomeLayout, pdf && !anteprima, mostraErrori, opzioni.CartellaParametri,
                            *layout))
        return false;
    DocumentoLayout doc = documento;
    PreparaDocumentoLayout(doc, *layout, opzioni, raggruppa);
    s.AnteprimaOk = anteprima;
    s.StampanteOk = !anteprima && !pdf;
    bool ok = false;
    {
        const CursoreAttesa cursore;
        if (anteprima) {
            QImage& bitmap = AnteprimaBitmap();
            bitmap = QImage(DimensioniAnteprima(*layout, opzioni.larghezzaSchermo),
                            QImage::Format_RGB32);
            TelaQt tela(bitmap);
            ok = MotoreLayout(*layout, doc, opzioni, tela).RenderLayoutDocument();
        } else if (pdf) {
            ok = disegnaPdf(*layout, doc, opzioni);
        } else {
            std::unique_ptr<QPrinter> predefinita;
            if (!stampante) {
                predefinita = std::make_unique<QPrinter>(QPrinter::HighResolution);
                stampante = predefinita.get();
            }
            ok = true;
            for (int copia = 0; copia < std::max(s.NumCopieStampa, 1) && ok; ++copia) {
                DocumentoLayout copiaDoc = doc;
                TelaQt tela(*stampante, layout->Orientamento);
                ok = MotoreLayout(*layout, copiaDoc, opzioni, tela).RenderLayoutDocument();
            }
        }
    }
    SegnalaErroriCodBar();
    return ok;
}

}  // namespace docprint::ui
