#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ultima.h"
#include "mail/fattura_elettronica.h"
#include "mail/ui/form_con_xml.h"
#include "mail/ui/form_vs_xml3.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The entry routine of the electronic-invoice storage data: it finds the current document,
// proposes the channel and saves the record when the window asks for it.

namespace mail::ui {

bool SostituzioneConfermataFE(LetturaArchivioFE lettura, const QString& percorso)
{
    // The window shows the document's defaults or part of the record: the file may hold more
    // than it shows. Asked while the window is open, so a "No" keeps what was typed.
    if (lettura != LetturaArchivioFE::NonLetto && lettura != LetturaArchivioFE::InParte)
        return true;
    return base::DomandaTrPiuTr(u"Il file "_s, percorso,
                                lettura == LetturaArchivioFE::InParte
                                    ? u" è stato letto solo in parte: sostituirlo con i "
                                      u"dati mostrati?"_s
                                    : u" non è stato letto: sostituirlo con i dati "
                                      u"mostrati?"_s);
}

bool ApriDatiArchiviazioneFE(bool salta, bool valore)
{
    if (salta)
        return valore;
    return base::ui::entryPoint(
        [] {
            const auto& documento = serviziArchivioFE().DocumentoCorrenteFE;
            const std::optional<DocumentoFE> d = documento ? documento() : std::nullopt;
            if (!d) {
                base::ErroreTr(u"Nessun documento attivo"_s);
                return false;
            }
            int& canale = base::ultima().CanaleTrasmissioneDefault;
            canale = CanaleProposto(canale, base::impostazioni().OpzioneSys192);
            TFormConXml finestra(*d, QApplication::activeWindow());
            const QString percorso = finestra.AggiornaDatiDocumentoFE();
            finestra.exec();
            if (!finestra.salvataggioRichiesto())
                return false;
            // The window asked before replacing a record it read in part or not at all.
            return SalvaArchivioFE(percorso, finestra.record());
        },
        false);
}

}  // namespace mail::ui
