/*
 * Shows, in a modal read-only dialog, the containers table of a customer's or supplier's latest
 * document of the working year. The document is found by the element's internal code and by
 * whether the archive is the suppliers one. Its containers are filled into a GrigliaVuoti with the
 * picture codes of the document's type, and the grid's first row becomes the table's headers. The
 * whole body runs inside base::ui::entryPoint under the routine's name.
 */
#include "docprint/ui/tabella_vuoti_elemento.h"

#include "archive/archivio.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "docprint/servizi_documento.h"
#include "docprint/tag_ch.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/vuoti_elemento.h"
#include "docstore/tipi_documento.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

void ApriTabellaVuotiElemento(archive::RecArchivio* arc, archive::ELEM* elemento)
{
    base::ui::entryPoint(
        [&] {
            // A null archive or element shows nothing.
            if (!arc || !elemento)
                return;
            // Any archive other than the suppliers one is read as customers.
            const bool fornitore = arc->TipoArc7 == archive::AFornitori7;
            const std::optional<DocumentoVuoti> doc =
                UltimoDocumentoVuoti(elemento->CodiceInt, fornitore, base::statoDate().AnnoLavoro);
            // Without a document there is only a message, and no window opens.
            if (!doc) {
                base::MessaggioTr(u"Nessun documento dell'anno "_s +
                                  QString::number(base::statoDate().AnnoLavoro) +
                                  u" con la Tabella dei Vuoti"_s);
                return;
            }
            GrigliaVuoti g;
            // The same picture codes the printed document uses, so the numbers read as they print.
            RiempiGrigliaVuoti(doc->vuoti, g, ArrotondamentiVuotiProgramma(doc->tipo),
                               serviziDocumento());

            QDialog finestra(QApplication::activeWindow());
            finestra.setObjectName(u"FormTabVuoti"_s);
            finestra.setWindowTitle(u"Tabella Vuoti"_s);
            // The layouts and widgets are children of the dialog and go with it when it leaves the
            // scope.
            auto* colonna = new QVBoxLayout(&finestra);
            auto* documento = new QLabel(docstore::NomeTipoDoc(doc->tipo, 0) + u" n. "_s +
                                             QString::number(doc->numero) + u" del "_s +
                                             doc->data.toString(u"dd/MM/yyyy"_s),
                                         &finestra);
            documento->setObjectName(u"Label_Doc"_s);
            colonna->addWidget(documento);
            // Row 0 of the grid holds the titles: 4 grid rows make 3 table rows, and an empty grid
            // makes none.
            const int righe = int(g.righe.size());
            auto* tabella =
                new QTableWidget(std::max(righe - 1, 0), ColonneGrigliaVuoti, &finestra);
            tabella->setObjectName(u"JvSg_Vuoti"_s);
            tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
            tabella->verticalHeader()->hide();
            report::ui::ImpostaGrigliaJvSg(tabella);
            for (int c = 0; c < ColonneGrigliaVuoti; ++c) {
                // An empty grid gives blank headers; each row is read up to ColonneGrigliaVuoti
                // cells.
                tabella->setHorizontalHeaderItem(
                    c, new QTableWidgetItem(righe > 0 ? g.righe[0][std::size_t(c)] : QString()));
                for (int r = 1; r < righe; ++r)
                    tabella->setItem(r - 1, c,
                                     new QTableWidgetItem(g.righe[std::size_t(r)][std::size_t(c)]));
            }
            tabella->resizeColumnsToContents();
            colonna->addWidget(tabella);
            auto* pulsanti = new QHBoxLayout;
            pulsanti->addStretch();
            QPushButton* chiudi = base::ui::makeButton(&finestra, u"BitBtn_Chiudi"_s, u"Chiudi"_s);
            QObject::connect(chiudi, &QPushButton::clicked, &finestra, &QDialog::accept);
            pulsanti->addWidget(chiudi);
            colonna->addLayout(pulsanti);
            finestra.resize(820, 360);
            new shell::ui::ContrattoFinestra(&finestra, u"FormTabVuoti"_s,
                                             shell::ui::ContrattoFinestra::Tipo::Fissa);
            finestra.exec();
        },
        u"ApriTabellaVuotiElemento"_s);
}

}  // namespace docprint::ui
