/*
 * Entry routines open the record editor on a new or existing element. Each runs inside
 * base::ui::entryPoint with false as its fallback result and has the archive layer prepare the
 * shared editor state. It then shows a modal TFormInser on that state, unless an automatic insert
 * saves straight away. Afterwards it releases what the preparation held and returns EseguitoInser
 * from the state. ScriviFotoElemento turns a picture into JPEG bytes for the photo file the save
 * named.
 */
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "archive/ui/form_ar_note.h"
#include "archive/ui/form_inser.h"
#include "base/ui/entry_point.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

// The entry routines of the record editor: they prepare the element, open the window unless
// the insert saves by itself, and release what they held.

namespace archive::ui {

namespace {

// The dialog is parented to the active window, and exec blocks until it closes, so the close
// routine after it runs only once the user is done.
void mostraFinestra()
{
    TFormInser finestra(QApplication::activeWindow());
    finestra.exec();
}

}  // namespace

void ScriviFotoElemento(const QImage& foto)
{
    // Nothing is written when the save named no file or the picture is null.
    const QString file = FileFotoDaScrivereInser();
    if (file.isEmpty() || foto.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode leaves the bytes empty, and they are still passed on with the file name.
    if (!foto.save(&buffer, "JPG"))
        bytes.clear();
    ScriviFotoInser(file, bytes);
}

bool InserisciElemento(RecArchivio* arc, bool applicaPreimpostati, bool offriSuccessione,
                       ELEM* sorgente, bool salvaAutomatico, bool usaTestoPreimpostato)
{
    return base::ui::entryPoint(
        [&] {
            const AperturaInser apertura =
                ApriInserimentoInser(arc, applicaPreimpostati, offriSuccessione, sorgente,
                                     salvaAutomatico, usaTestoPreimpostato);
            if (!apertura.ok)
                return false;
            StatoInser& s = statoInser();
            if (salvaAutomatico) {
                // The photo is copied only after a successful save that has a source element. The
                // flag is cleared before the source photo is read and set again only when that
                // photo loads, so an unreadable source photo leaves it false.
                if (SalvaDati(true, false) && s.CopiaFotoInser && sorgente) {
                    s.CopiaFotoInser = false;
                    QImage foto(NomeFileFoto(*arc, sorgente, false));
                    if (!foto.isNull()) {
                        s.CopiaFotoInser = true;
                        ScriviFotoElemento(foto);
                    }
                }
            } else {
                mostraFinestra();
            }
            // Runs on both paths, after the automatic save or after the window has closed.
            ChiudiInserimentoInser(apertura);
            return s.EseguitoInser;
        },
        false, u"InserisciElemento"_s);
}

bool ModificaElemento(RecArchivio* arc, ELEM* elemento, int modo, bool flagChiamante,
                      bool offriEstratto)
{
    Q_UNUSED(offriEstratto);
    return base::ui::entryPoint(
        [&] {
            if (!ApriModificaInser(arc, elemento, modo, flagChiamante))
                return false;
            // The notes are shown before the editor opens, and what ApriNote returns is ignored.
            if (AvvisoNoteInser())
                (void)ApriNote(DescrizioneNoteInser(), ValoreCampoNumInser(arc->DAT.NcNote),
                               QString(), true, 0, elemento->CodiceInt, arc);
            mostraFinestra();
            ChiudiModificaInser();
            return statoInser().EseguitoInser;
        },
        false, u"ModificaElemento"_s);
}

}  // namespace archive::ui
